/*
 * Turns a tree of files and folders into bytes and back, and keeps those bytes as the data of a
 * chunk. Loading goes from the chunk through Decode, where each directory creates and reads its
 * children; saving encodes the whole tree before the chunk is touched. Directories own their
 * entries, but each entry also counts its users, so one still in use when it is removed or its
 * directory is destroyed lives on, detached, until its last Release.
 */
#include "storage/MonolithTree.h"

namespace KOLVO {

namespace {

// The smallest encoded entry: type, attributes, an empty name, size and
// either a count or three times.
constexpr uint64_t kMinEntryLength = 2 + 4 + 2 + 8 + 4;

} // namespace

// The word's bits differ from the storage flags: 0x13 becomes 0x16 for a file and 0x17 for a
// directory. The directory flag comes from the entry's type, not from the word.
uint8_t StorageAttributesFromEntry(uint32_t word, bool directory)
{
    uint8_t flags = 0;
    if (word & 0x01)
        flags |= kAttributeReadable;
    if (word & 0x02)
        flags |= kAttributeWritable;
    if (word & 0x04)
        flags |= kAttributePersistent;
    if (word & 0x10)
        flags |= kAttributeHidden;
    if (directory)
        flags |= kAttributeDirectory;
    return flags;
}

uint32_t EntryAttributesFromStorage(uint8_t flags)
{
    uint32_t word = 0;
    if (flags & kAttributeReadable)
        word |= 0x01;
    if (flags & kAttributeWritable)
        word |= 0x02;
    if (flags & kAttributePersistent)
        word |= 0x04;
    if (flags & kAttributeHidden)
        word |= 0x10;
    return word;
}

MonolithTreeReader::MonolithTreeReader(const uint8_t* bytes, size_t size, bool littleEndian)
    : m_bytes(bytes)
    , m_size(size)
    , m_littleEndian(littleEndian)
{
}

bool MonolithTreeReader::ReadNumber(uint64_t& value, int bytes)
{
    // Cleared before the length check, because the callers convert the value even when the read
    // fails.
    value = 0;
    if (Remaining() < size_t(bytes))
        return false;
    for (int i = 0; i < bytes; ++i) {
        // The bytes 12 34 give 0x1234 in big-endian order and 0x3412 in little-endian order.
        uint64_t byte = m_bytes[m_at + size_t(i)];
        if (m_littleEndian)
            value |= byte << (8 * i);
        else
            value = value << 8 | byte;
    }
    m_at += size_t(bytes);
    return true;
}

bool MonolithTreeReader::Read16(uint16_t& value)
{
    uint64_t v;
    bool ok = ReadNumber(v, 2);
    value = uint16_t(v);
    return ok;
}

bool MonolithTreeReader::Read32(uint32_t& value)
{
    uint64_t v;
    bool ok = ReadNumber(v, 4);
    value = uint32_t(v);
    return ok;
}

bool MonolithTreeReader::Read64(uint64_t& value)
{
    return ReadNumber(value, 8);
}

MonolithTreeWriter::MonolithTreeWriter(bool littleEndian)
    : m_littleEndian(littleEndian)
{
}

void MonolithTreeWriter::WriteNumber(uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        // For a big-endian 16-bit number the shifts are 8, then 0.
        int shift = m_littleEndian ? 8 * i : 8 * (bytes - 1 - i);
        m_bytes.push_back(uint8_t(value >> shift));
    }
}

MonolithTreeEntry::MonolithTreeEntry(MonolithTree* owner, MonolithTreeDirectory* container)
    : tree(owner)
    , parent(container)
{
}

MonolithTreeEntry::~MonolithTreeEntry() = default;

// Only a detached entry without a parent is deleted here; one still inside a detached directory
// goes when that directory is destroyed.
void MonolithTreeEntry::Release()
{
    if (m_users > 0)
        --m_users;
    if (m_users == 0 && m_detached && !parent)
        Destroy(this);
}

// Saves the whole tree, not just this entry. A detached entry is refused, since it is no longer
// part of what would be written.
bool MonolithTreeEntry::SaveTree()
{
    return tree && !m_detached && tree->Save();
}

bool MonolithTreeEntry::Read(MonolithTreeReader& reader, int)
{
    uint32_t word;
    if (!reader.Read32(word))
        return false;
    attributes = StorageAttributesFromEntry(word, IsDirectory());
    name.Clear();
    for (;;) {
        uint16_t unit;
        if (!reader.Read16(unit))
            return false;
        if (unit == 0)
            break;
        name.Append(char16_t(unit));
    }
    uint64_t size;
    // The stored size includes the chunk header, so a smaller number is malformed and would wrap
    // around in the subtraction below.
    if (!reader.Read64(size) || size < TarnChunk::kHeaderSize)
        return false;
    dataSize = size - TarnChunk::kHeaderSize;
    return true;
}

void MonolithTreeEntry::Write(MonolithTreeWriter& writer) const
{
    writer.Write16(IsDirectory() ? kTypeDirectory : kTypeFile);
    writer.Write32(EntryAttributesFromStorage(attributes));
    for (char16_t unit : name.View())
        writer.Write16(unit);
    writer.Write16(0);
    writer.Write64(ChunkSize());
}

uint64_t MonolithTreeEntry::EncodedLength() const
{
    // The 16 bytes are type 2, attributes 4, name terminator 2 and size 8. A file named "a.txt"
    // takes 10 + 16 + 24 = 50 with its times.
    return 2 * uint64_t(name.Length()) + 16;
}

bool MonolithTreeFile::Read(MonolithTreeReader& reader, int depth)
{
    return MonolithTreeEntry::Read(reader, depth) && reader.Read64(times.creation) && reader.Read64(times.lastAccess)
        && reader.Read64(times.lastWrite);
}

void MonolithTreeFile::Write(MonolithTreeWriter& writer) const
{
    MonolithTreeEntry::Write(writer);
    writer.Write64(times.creation);
    writer.Write64(times.lastAccess);
    writer.Write64(times.lastWrite);
}

uint64_t MonolithTreeFile::EncodedLength() const
{
    return MonolithTreeEntry::EncodedLength() + 24;
}

MonolithTreeDirectory::~MonolithTreeDirectory()
{
    for (MonolithTreeEntry* entry : entries)
        Destroy(entry);
}

bool MonolithTreeDirectory::Read(MonolithTreeReader& reader, int depth)
{
    // The root is read at depth 0. The limit bounds the recursion on deeply nested input.
    if (depth > MonolithTree::kMaxDepth || !MonolithTreeEntry::Read(reader, depth))
        return false;
    uint32_t count;
    // Rejects a count the remaining bytes cannot hold before anything is created: at 20 bytes an
    // entry, 100 bytes allow at most 5.
    if (!reader.Read32(count) || count > reader.Remaining() / kMinEntryLength)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t type;
        if (!reader.Read16(type))
            return false;
        std::unique_ptr<MonolithTreeEntry> entry;
        if (type == kTypeDirectory)
            entry = std::make_unique<MonolithTreeDirectory>(tree, this);
        else if (type == kTypeFile)
            entry = std::make_unique<MonolithTreeFile>(tree, this);
        else
            return false;
        if (!entry->Read(reader, depth + 1))
            return false;
        // Ownership passes to the directory only after a full read; until then the unique_ptr
        // frees a half-read entry.
        entries.push_back(entry.release());
    }
    return true;
}

void MonolithTreeDirectory::Write(MonolithTreeWriter& writer) const
{
    MonolithTreeEntry::Write(writer);
    writer.Write32(uint32_t(entries.size()));
    for (const MonolithTreeEntry* entry : entries)
        entry->Write(writer);
}

uint64_t MonolithTreeDirectory::EncodedLength() const
{
    uint64_t length = MonolithTreeEntry::EncodedLength() + 4;
    for (const MonolithTreeEntry* entry : entries)
        length += entry->EncodedLength();
    return length;
}

uint64_t MonolithTreeDirectory::ChunkSize() const
{
    // Worked out from the children at each call, so the dataSize read for a directory plays no
    // part in what is written.
    uint64_t size = TarnChunk::kHeaderSize;
    for (const MonolithTreeEntry* entry : entries)
        size += entry->ChunkSize();
    return size;
}

namespace {

std::u16string Folded(const String& name)
{
    std::u16string folded(name.View());
    for (char16_t& c : folded)
        c = FoldAscii(c);
    return folded;
}

} // namespace

MonolithTreeEntry* MonolithTreeDirectory::Find(const String& entryName, uint32_t* index) const
{
    // Fewer entries than were indexed means some were removed, so the index starts over.
    if (m_indexed > entries.size()) {
        m_index.clear();
        m_indexed = 0;
    }
    if (m_indexed < entries.size()) {
        auto it = entries.end();
        // Steps back from the end to the first entry not yet indexed, so appending costs only the
        // new names.
        std::advance(it, -ptrdiff_t(entries.size() - m_indexed));
        for (; it != entries.end(); ++it, ++m_indexed)
            m_index.emplace(Folded((*it)->name), Indexed { *it, uint32_t(m_indexed) });
    }
    auto found = m_index.find(Folded(entryName));
    if (found == m_index.end())
        return nullptr;
    if (index)
        *index = found->second.position;
    return found->second.entry;
}

// Looks at the open count of files at every depth; a directory that merely has users does not
// count.
bool MonolithTreeDirectory::HasOpenFiles() const
{
    for (const MonolithTreeEntry* entry : entries) {
        if (entry->IsDirectory()) {
            if (static_cast<const MonolithTreeDirectory*>(entry)->HasOpenFiles())
                return true;
        } else if (static_cast<const MonolithTreeFile*>(entry)->openCount > 0) {
            return true;
        }
    }
    return false;
}

// The index is a position as Find reports it, and it is stale once any earlier entry is removed.
void MonolithTreeDirectory::RemoveEntry(uint32_t index)
{
    if (index >= entries.size())
        return;
    auto it = entries.begin();
    std::advance(it, index);
    MonolithTreeEntry* entry = *it;
    entries.erase(it);
    // Positions after it moved: the index is made again when next asked.
    m_index.clear();
    // Must be reset together with the index; otherwise a later append could restore the old size
    // and hide the removal from Find.
    m_indexed = 0;
    MarkDetached(entry);
    entry->parent = nullptr;
    if (entry->Users() == 0)
        Destroy(entry);
}

// Marks the whole subtree, so that SaveTree refuses for entries deep inside a removed directory
// too.
void MonolithTreeEntry::MarkDetached(MonolithTreeEntry* entry)
{
    entry->m_detached = true;
    if (entry->IsDirectory())
        for (MonolithTreeEntry* child : static_cast<MonolithTreeDirectory*>(entry)->entries)
            MarkDetached(child);
}

void MonolithTreeEntry::Destroy(MonolithTreeEntry* entry)
{
    if (entry->IsDirectory()) {
        auto* directory = static_cast<MonolithTreeDirectory*>(entry);
        for (MonolithTreeEntry* child : directory->entries) {
            // Without a parent, a child that is still in use can be deleted by its own last
            // Release.
            child->parent = nullptr;
            if (child->m_users > 0) {
                MarkDetached(child);
                continue;
            }
            Destroy(child);
        }
        // Emptied before the delete, or the directory's destructor would destroy the same children
        // again.
        directory->entries.clear();
    }
    delete entry;
}

MonolithTree::MonolithTree(TarnChunk* chunk, bool littleEndian)
    : m_littleEndian(littleEndian)
    , m_chunk(chunk)
{
}

MonolithTree::~MonolithTree()
{
    // The unique_ptr gives up the root first, because Destroy deletes it.
    if (m_root)
        MonolithTreeEntry::Destroy(m_root.release());
}

void MonolithTree::Reset()
{
    if (m_root)
        MonolithTreeEntry::Destroy(m_root.release());
    m_root = std::make_unique<MonolithTreeDirectory>(this, nullptr);
    m_root->attributes = kAttributeDirectory | kAttributeReadable | kAttributeWritable | kAttributePersistent;
}

bool MonolithTree::Decode(const uint8_t* bytes, size_t size)
{
    // The old tree goes before the new bytes are checked, so a failed decode leaves no root, and
    // Save then returns false until Reset or a good Decode.
    if (m_root)
        MonolithTreeEntry::Destroy(m_root.release());
    MonolithTreeReader reader(bytes, size, m_littleEndian);
    uint16_t type;
    auto root = std::make_unique<MonolithTreeDirectory>(this, nullptr);
    if (!reader.Read16(type) || type != MonolithTreeEntry::kTypeDirectory || !root->Read(reader, 0))
        return false;
    m_root = std::move(root);
    return true;
}

std::vector<uint8_t> MonolithTree::Encode() const
{
    MonolithTreeWriter writer(m_littleEndian);
    if (m_root) {
        // EncodedLength must agree with what Write emits for the reserved space to fit exactly.
        writer.Bytes().reserve(size_t(m_root->EncodedLength()));
        m_root->Write(writer);
    }
    return std::move(writer.Bytes());
}

bool MonolithTree::Read()
{
    if (!m_chunk || !m_chunk->IsDataChunk())
        return false;
    uint64_t size = m_chunk->DataSize();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!m_chunk->ReadData(0, size, bytes.data(), nullptr))
        return false;
    return Decode(bytes.data(), bytes.size());
}

bool MonolithTree::Save()
{
    if (!m_chunk || !m_root)
        return false;
    std::vector<uint8_t> bytes = Encode();
    // The data is resized first, so a tree that shrank leaves no old bytes behind its end; if
    // resizing fails, nothing is written.
    return m_chunk->SetDataSize(bytes.size()) && m_chunk->WriteData(0, bytes.size(), bytes.data(), nullptr);
}

} // namespace KOLVO
