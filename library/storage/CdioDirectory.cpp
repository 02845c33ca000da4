/*
 * Presents a folder of a disc's entry tree as a read-only directory object. Lookups go through
 * Reach, which walks a path of names from this folder's entry; attributes, times and listings are
 * then read straight from the entry found. CreateChild and OpenChildFile wrap such an entry in a
 * new object tied to the same volume. The entries are only pointed to, so they must outlive the
 * objects made from them.
 */
#include "storage/CdioDirectory.h"

#include "storage/CdioFile.h"
#include "storage/CdioVolume.h"
#include "storage/MatchPattern.h"
#include "storage/StorageLock.h"

#include <vector>

namespace KOLVO {

uint8_t DiscAttributes(const DiscEntry& entry)
{
    uint8_t flags = kAttributeReadable;
    if (entry.directory)
        flags |= kAttributeDirectory;
    if (entry.hidden)
        flags |= kAttributeHidden;
    return flags;
}

CdioDirectory::CdioDirectory(const String& name, Directory* parent, CdioVolume* volume, const DiscEntry* entry)
    : Object(volume)
    , Directory(name, parent)
    , m_volume(volume)
    , m_entry(entry)
{
}

CdioDirectory::~CdioDirectory() = default;

namespace {

// The entry a name reaches below start; "\" and "/" separate folders, and
// ".." never climbs above start.
const DiscEntry* Reach(const DiscEntry* start, const String& name)
{
    // The trail holds the entries from start to the current one, so ".." is a simple pop. For
    // "a/../b" it goes from start, a back to start, then to start, b.
    std::vector<const DiscEntry*> trail { start };
    String part;
    auto step = [&]() {
        // Empty parts are skipped, so "a//b" and "a/b/" reach the same entry as "a/b".
        if (part.IsEmpty() || part == String(u"."))
            return true;
        if (part == String(u"..")) {
            // Never above the folder the name was given to.
            if (trail.size() == 1)
                return false;
            trail.pop_back();
            return true;
        }
        // Only a folder can be entered by name. The test comes after "..", so stepping back from a
        // file is still possible.
        if (!trail.back()->directory)
            return false;
        const DiscEntry* next = trail.back()->Find(part);
        if (!next)
            return false;
        trail.push_back(next);
        return true;
    };
    for (char16_t unit : name.View()) {
        if (unit == u'/' || unit == u'\\') {
            if (!step())
                return nullptr;
            part = String();
        } else {
            part.Append(unit);
        }
    }
    // The last part has no separator after it and is taken here. A path that ends where it began,
    // such as "", "." or "a/..", counts as not found.
    if (!step() || trail.size() == 1)
        return nullptr;
    return trail.back();
}

} // namespace

const DiscEntry* CdioDirectory::Find(const String& name) const
{
    return Reach(m_entry, name);
}

void CdioDirectory::GetAttributes(uint8_t& flags)
{
    // Bits outside kAttributeMask belong to the caller and are kept.
    flags = uint8_t((flags & ~kAttributeMask) | DiscAttributes(*m_entry));
}

void CdioDirectory::GetTimes(Times& times)
{
    times = m_entry->times;
}

RefPointer<Volume> CdioDirectory::GetVolume()
{
    return RefPointer<Volume>(m_volume);
}

RefPointer<Directory> CdioDirectory::CreateChild(const String& name)
{
    StorageLockGuard storage;
    ObjectLock guard(*this);
    if (name.FindFirstOf(u"/\\") != String::npos) {
        // Each folder on the way becomes an object of its own, so the
        // caches hold what a later walk finds.
        RefPointer<Directory> folder(this);
        String part;
        // Runs one past the last character so that the end of the name closes the final part like
        // a separator: in "a/b", index 3 handles "b".
        for (uint32_t i = 0; i <= name.Length(); ++i) {
            if (i < name.Length() && name[i] != u'/' && name[i] != u'\\') {
                part.Append(name[i]);
                continue;
            }
            if (!part.IsEmpty() && part != String(u".")) {
                // A ".." part ends this walk with null, unlike in Reach.
                if (part == String(u".."))
                    return nullptr;
                folder = folder->ChildDirectory(part);
                if (!folder)
                    return nullptr;
            }
            part = String();
        }
        // If the folder is still this one, the name held only separators and "." parts, which is
        // no child.
        return folder.Get() == this ? nullptr : folder;
    }
    const DiscEntry* child = Find(name);
    if (!child || !child->directory)
        return nullptr;
    // The object is named from the disc's entry, not from the caller's text.
    return RefPointer<Directory>(new CdioDirectory(child->name, this, m_volume, child));
}

RefPointer<File> CdioDirectory::OpenChildFile(const String& name, uint8_t mode, bool create)
{
    ObjectLock guard(*this);
    // Nothing can be written here, so a write mode is refused before any lookup; create has no
    // effect.
    if (mode & kOpenWrite)
        return nullptr;
    // The whole path is resolved first, so a missing file fails before any folder objects are
    // made.
    const DiscEntry* child = Find(name);
    if (!child || child->directory)
        return nullptr;
    // A name with separators opens the file in its own folder.
    RefPointer<Directory> folder(this);
    // For "a/b/c.txt" the last separator is at 3, so "a/b" becomes the parent folder and the file
    // keeps its own short name.
    uint32_t separator = name.FindLastOf(u"/\\");
    if (separator != String::npos) {
        folder = CreateChild(name.Substring(0, separator));
        if (!folder)
            return nullptr;
    }
    return RefPointer<File>(new CdioFile(child->name, folder.Get(), m_volume, child));
}

bool CdioDirectory::GetChildAttributes(const String& name, uint8_t& flags)
{
    ObjectLock guard(*this);
    const DiscEntry* child = Find(name);
    if (!child)
        return false;
    // Reached only for a found child; after a failure flags holds what the caller put there.
    flags = uint8_t((flags & ~kAttributeMask) | DiscAttributes(*child));
    return true;
}

bool CdioDirectory::GetChildTimes(const String& name, Times& times)
{
    ObjectLock guard(*this);
    const DiscEntry* child = Find(name);
    if (!child)
        return false;
    times = child->times;
    return true;
}

bool CdioDirectory::IsEmpty()
{
    return m_entry->Children().empty();
}

bool CdioDirectory::IsDirectory(const BasicArray<String>& names)
{
    ObjectLock guard(*this);
    const DiscEntry* entry = m_entry;
    for (const String& name : names) {
        // Each name starts from the folder the previous one reached, and its ".." cannot climb
        // above that folder. An empty list asks about this folder itself.
        entry = Reach(entry, name);
        if (!entry || !entry->directory)
            return false;
    }
    return entry->directory;
}

bool CdioDirectory::IsChildFile(const String& name)
{
    ObjectLock guard(*this);
    const DiscEntry* child = Find(name);
    return child && !child->directory;
}

bool CdioDirectory::Exists(const String& name)
{
    ObjectLock guard(*this);
    return Find(name) != nullptr;
}

void CdioDirectory::Enumerate(const String& pattern, BasicSet<Descriptor>& entries)
{
    ObjectLock guard(*this);
    const DiscEntry* folder = m_entry;
    String leafPattern = pattern;
    uint32_t separator = pattern.FindLastOf(u"\\/");
    if (separator != String::npos) {
        folder = Find(pattern.Substring(0, separator));
        leafPattern = pattern.Substring(separator + 1);
        if (!folder || !folder->directory)
            return;
    }
    for (const auto& child : folder->Children()) {
        if (!MatchPattern(child->name, leafPattern))
            continue;
        // Folders are listed with size 0, whatever size their entry holds.
        entries.insert(
            Descriptor(child->name, DiscAttributes(*child), child->times, child->directory ? 0 : child->size));
    }
}

} // namespace KOLVO
