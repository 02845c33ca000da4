/*
 * Presents one folder of a mounted archive as a Directory, backed by two parallel structures: the
 * metadata entries and the child chunks. Position i in m_entry->entries belongs to child chunk i,
 * so Find yields the index by which the chunk is fetched or removed, and additions and removals
 * touch both sides before SaveTree. Methods that use chunks or change metadata take the storage
 * lock first and the object lock second; plain lookups take the object lock alone. A detached
 * entry behaves as a folder without children.
 */
#include "storage/TarnStorageDirectory.h"

#include "storage/MatchPattern.h"
#include "storage/StorageLock.h"
#include "storage/TarnStorageFile.h"
#include "storage/TarnStorageVolume.h"

namespace KOLVO {

bool IsValidEntryName(const String& name)
{
    return !name.IsEmpty() && name != String(u".") && name != String(u"..") && name.FindFirstOf(u"/\\") == String::npos;
}

TarnStorageDirectory::TarnStorageDirectory(const String& name, Directory* parent, Object* lockDonor,
    TarnStorageVolume* volume, MonolithTreeDirectory* entry, TarnChunk* chunk)
    : Object(lockDonor)
    , Directory(name, parent)
    , m_volume(volume)
    , m_entry(entry)
    , m_chunk(chunk)
{
    // Paired with the Release in the destructor: m_entry is a raw pointer, and the entry can be
    // detached from the tree while this object still uses it.
    m_entry->Retain();
}

TarnStorageDirectory::~TarnStorageDirectory()
{
    m_entry->Release();
}

// Looks in this folder only. index may be null when the caller needs no chunk; when the result is
// null, index must not be relied on.
MonolithTreeEntry* TarnStorageDirectory::Find(const String& name, uint32_t* index)
{
    if (m_entry->IsDetached())
        return nullptr;
    return m_entry->Find(name, index);
}

bool TarnStorageDirectory::Writable()
{
    return m_volume->IsWritable() && !m_entry->IsDetached();
}

void TarnStorageDirectory::GetAttributes(uint8_t& flags)
{
    ObjectLock guard(*this);
    // Bits outside kAttributeMask keep the caller's value and those inside are replaced; the
    // directory bit is added after masking, so it is set whatever was stored.
    flags = uint8_t((flags & ~kAttributeMask) | m_volume->Mask(m_entry->attributes) | kAttributeDirectory);
}

void TarnStorageDirectory::GetTimes(Times& times)
{
    times = Times();
}

RefPointer<Volume> TarnStorageDirectory::GetVolume()
{
    return RefPointer<Volume>(m_volume);
}

RefPointer<Directory> TarnStorageDirectory::CreateChild(const String& name)
{
    StorageLockGuard storage;
    ObjectLock guard(*this);
    uint32_t index;
    MonolithTreeEntry* entry = Find(name, &index);
    if (!entry || !entry->IsDirectory())
        return nullptr;
    // Tag 0 matches any chunk, so index counts files and folders alike, just as the entries do. A
    // search by kTagDirectory would skip file chunks and return the wrong child; the tag is
    // checked afterwards instead.
    RefPointer<TarnChunk> chunk = m_chunk->GetChild(index, 0);
    if (!chunk || chunk->IsDataChunk() || chunk->Tag() != TarnStorageVolume::kTagDirectory)
        return nullptr;
    // Passing this as lock donor as well as parent makes the child folder use the same lock.
    return RefPointer<Directory>(new TarnStorageDirectory(
        entry->name, this, this, m_volume, static_cast<MonolithTreeDirectory*>(entry), chunk.Get()));
}

bool TarnStorageDirectory::MakeDirectory(const String& name)
{
    StorageLockGuard storage;
    ObjectLock guard(*this);
    if (!Writable() || !IsValidEntryName(name) || Find(name, nullptr))
        return false;
    // The chunk comes first: if it can't be added, the metadata is still untouched. The entry then
    // goes to the end of the list, where it must line up with the new chunk.
    if (!m_chunk->AddChild(TarnStorageVolume::kTagDirectory, false))
        return false;
    auto* entry = new MonolithTreeDirectory(m_entry->tree, m_entry);
    entry->name = name;
    entry->attributes = kAttributeDirectory | kAttributeReadable | kAttributeWritable | kAttributePersistent;
    m_entry->entries.push_back(entry);
    return m_entry->SaveTree();
}

// Opens a file, or with create adds an empty one first, then checks sharing in both directions
// before the chunk is handed out.
RefPointer<File> TarnStorageDirectory::OpenChildFile(const String& name, uint8_t mode, bool create)
{
    StorageLockGuard storage;
    ObjectLock guard(*this);
    uint32_t index;
    MonolithTreeEntry* found = Find(name, &index);
    if (found && found->IsDirectory())
        return nullptr;
    if (!found) {
        if (!create || !Writable() || !IsValidEntryName(name))
            return nullptr;
        if (!m_chunk->AddChild(TarnStorageVolume::kTagFile, true))
            return nullptr;
        auto* entry = new MonolithTreeFile(m_entry->tree, m_entry);
        entry->name = name;
        entry->attributes = kAttributeReadable | kAttributeWritable | kAttributePersistent;
        // Read before push_back: with three entries present the new one gets index 3, which is
        // also the position its chunk must have.
        index = uint32_t(m_entry->entries.size());
        m_entry->entries.push_back(entry);
        if (!m_entry->SaveTree())
            return nullptr;
        found = entry;
    }
    auto* entry = static_cast<MonolithTreeFile*>(found);
    bool reading = mode & kOpenRead, writing = mode & kOpenWrite;
    bool sharesReading = mode & kOpenShareRead, sharesWriting = mode & kOpenShareWrite;
    // The first two checks honour claims of handles already open, the next two the claims of this
    // one. TarnExtractor opens with kOpenRead and kOpenShareRead but not kOpenShareWrite, so a
    // file with writers at 1 is refused to it by the last check.
    if (reading && entry->exclusiveReaders > 0)
        return nullptr;
    if (writing
        && (entry->exclusiveWriters > 0 || !(entry->attributes & kAttributeWritable) || !m_volume->IsWritable()))
        return nullptr;
    if (!sharesReading && entry->readers > 0)
        return nullptr;
    if (!sharesWriting && entry->writers > 0)
        return nullptr;
    RefPointer<TarnChunk> chunk = m_chunk->GetChild(index, 0);
    // The metadata and the chunks must agree before any byte is served.
    if (!chunk || !chunk->IsDataChunk() || chunk->Tag() != TarnStorageVolume::kTagFile
        || chunk->DataSize() != entry->dataSize)
        return nullptr;
    return RefPointer<File>(new TarnStorageFile(entry->name, this, m_volume, entry, chunk.Get(), mode));
}

bool TarnStorageDirectory::Remove(const String& name, bool force)
{
    StorageLockGuard storage;
    ObjectLock guard(*this);
    uint32_t index;
    MonolithTreeEntry* entry = Find(name, &index);
    if (!entry || !Writable())
        return false;
    // force lifts only this check; a read-only volume or an open file still stops the removal.
    if (!force && !(entry->attributes & kAttributeWritable))
        return false;
    // Open handles keep a file, and every folder above an open file, in place.
    if (entry->IsDirectory() ? static_cast<MonolithTreeDirectory*>(entry)->HasOpenFiles()
                             : static_cast<MonolithTreeFile*>(entry)->openCount > 0)
        return false;
    // Both sides drop the same index, so later positions shift together: after removing 1 of 0, 1,
    // 2, the former 2 is at 1 in the chunks and in the entries. If the chunk stays, so does the
    // entry.
    if (!m_chunk->RemoveChild(index, 0))
        return false;
    m_entry->RemoveEntry(index);
    return m_entry->SaveTree();
}

bool TarnStorageDirectory::GetChildAttributes(const String& name, uint8_t& flags)
{
    ObjectLock guard(*this);
    MonolithTreeEntry* entry = Find(name, nullptr);
    if (!entry)
        return false;
    flags = uint8_t((flags & ~kAttributeMask) | m_volume->Mask(entry->attributes));
    return true;
}

bool TarnStorageDirectory::SetChildAttributes(const String& name, uint8_t flags)
{
    StorageLockGuard storage;
    ObjectLock guard(*this);
    MonolithTreeEntry* entry = Find(name, nullptr);
    if (!entry || !Writable())
        return false;
    // The directory bit tells what an entry is and can't be changed here: flags for a folder must
    // carry it, flags for a file must not.
    if (bool(flags & kAttributeDirectory) != entry->IsDirectory())
        return false;
    entry->attributes = uint8_t(flags & kAttributeMask);
    return entry->SaveTree();
}

bool TarnStorageDirectory::GetChildTimes(const String& name, Times& times)
{
    ObjectLock guard(*this);
    MonolithTreeEntry* entry = Find(name, nullptr);
    if (!entry)
        return false;
    times = entry->IsDirectory() ? Times() : static_cast<MonolithTreeFile*>(entry)->times;
    return true;
}

bool TarnStorageDirectory::SetChildTimes(const String& name, const Times& times)
{
    StorageLockGuard storage;
    ObjectLock guard(*this);
    MonolithTreeEntry* entry = Find(name, nullptr);
    // For a folder, success comes before the Writable check, so setting its times returns true
    // even on a read-only volume and stores nothing.
    if (!entry)
        return false;
    // Directory entries carry no times.
    if (entry->IsDirectory())
        return true;
    if (!Writable())
        return false;
    static_cast<MonolithTreeFile*>(entry)->times = times;
    return entry->SaveTree();
}

bool TarnStorageDirectory::IsEmpty()
{
    ObjectLock guard(*this);
    return m_entry->IsDetached() || m_entry->entries.empty();
}

// Follows the names through the metadata alone, without opening chunks or creating Directory
// objects. An empty list means this folder itself and gives true unless it is detached.
bool TarnStorageDirectory::IsDirectory(const BasicArray<String>& names)
{
    ObjectLock guard(*this);
    if (m_entry->IsDetached())
        return false;
    const MonolithTreeDirectory* directory = m_entry;
    for (const String& name : names) {
        MonolithTreeEntry* entry = directory->Find(name, nullptr);
        if (!entry || !entry->IsDirectory())
            return false;
        directory = static_cast<const MonolithTreeDirectory*>(entry);
    }
    return true;
}

bool TarnStorageDirectory::IsChildFile(const String& name)
{
    ObjectLock guard(*this);
    MonolithTreeEntry* entry = Find(name, nullptr);
    return entry && !entry->IsDirectory();
}

bool TarnStorageDirectory::Exists(const String& name)
{
    ObjectLock guard(*this);
    return Find(name, nullptr) != nullptr;
}

void TarnStorageDirectory::Enumerate(const String& pattern, BasicSet<Descriptor>& entries)
{
    ObjectLock guard(*this);
    if (m_entry->IsDetached())
        return;
    for (const MonolithTreeEntry* entry : m_entry->entries) {
        if (!MatchPattern(entry->name, pattern))
            continue;
        Times times;
        if (!entry->IsDirectory())
            times = static_cast<const MonolithTreeFile*>(entry)->times;
        // Attributes are masked as in GetChildAttributes, so a listing and a single lookup agree;
        // folders are listed with size 0 and default times.
        entries.insert(Descriptor(
            entry->name, m_volume->Mask(entry->attributes), times, entry->IsDirectory() ? 0 : entry->dataSize));
    }
}

uint8_t StoredAttributes(Directory& folder, const String& name, uint8_t reported)
{
    // The cast gives null for a folder of another kind, and a name without an entry ends the same
    // way: the caller gets back reported. Otherwise the attributes come straight from the entry,
    // without the volume's Mask.
    auto* inside = dynamic_cast<TarnStorageDirectory*>(&folder);
    const MonolithTreeEntry* entry = inside ? inside->Entry()->Find(name) : nullptr;
    return entry ? entry->attributes : reported;
}

} // namespace KOLVO
