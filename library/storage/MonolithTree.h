#pragma once

#include <string>
#include <unordered_map>

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/DirectoryElement.h"
#include "storage/TarnChunk.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KOLVO {

class MonolithTree;
class MonolithTreeDirectory;
class MonolithTreeReader;
class MonolithTreeWriter;

// One entry of an archive's metadata: the names, attributes, sizes and
// times of a whole volume live in one chunk. A directory entry owns its
// entries. The directory and file objects that use an entry count as its
// users: an entry removed while in use is cut off from the tree and freed
// when its last user goes, so no object is left pointing at freed memory.
class MonolithTreeEntry {
public:
    static constexpr uint16_t kTypeDirectory = 1;
    static constexpr uint16_t kTypeFile = 2;

    MonolithTreeEntry(MonolithTree* tree, MonolithTreeDirectory* parent);
    MonolithTreeEntry(const MonolithTreeEntry&) = delete;
    MonolithTreeEntry& operator=(const MonolithTreeEntry&) = delete;
    virtual ~MonolithTreeEntry();

    // Reads the entry after its type; false on data that does not fit.
    virtual bool Read(MonolithTreeReader& reader, int depth);
    virtual void Write(MonolithTreeWriter& writer) const;
    // The encoded length including the leading type.
    virtual uint64_t EncodedLength() const;
    bool SaveTree();
    virtual bool IsDirectory() const = 0;
    // The size of the entry's chunk, header included.
    virtual uint64_t ChunkSize() const = 0;

    void Retain() { ++m_users; }
    void Release();
    bool IsDetached() const { return m_detached; }
    uint32_t Users() const { return m_users; }

    // The storage attribute byte (the directory bit included).
    uint8_t attributes { 0 };
    String name;
    uint64_t dataSize { 0 };
    MonolithTree* tree;
    MonolithTreeDirectory* parent;

    // Frees an entry with the entries below it; those still in use are left
    // to their users, cut off.
    static void Destroy(MonolithTreeEntry* entry);
    static void MarkDetached(MonolithTreeEntry* entry);

private:
    uint32_t m_users { 0 };
    bool m_detached { false };
};

class MonolithTreeFile : public MonolithTreeEntry {
public:
    using MonolithTreeEntry::MonolithTreeEntry;

    bool Read(MonolithTreeReader& reader, int depth) override;
    void Write(MonolithTreeWriter& writer) const override;
    uint64_t EncodedLength() const override;
    bool IsDirectory() const override { return false; }
    uint64_t ChunkSize() const override { return dataSize + TarnChunk::kHeaderSize; }

    DirectoryElement::Times times;
    // Open handles: all, for reading, for writing, not sharing reading, not
    // sharing writing.
    uint32_t openCount { 0 };
    uint32_t readers { 0 };
    uint32_t writers { 0 };
    uint32_t exclusiveReaders { 0 };
    uint32_t exclusiveWriters { 0 };
};

class MonolithTreeDirectory : public MonolithTreeEntry {
public:
    using MonolithTreeEntry::MonolithTreeEntry;
    ~MonolithTreeDirectory() override;

    bool Read(MonolithTreeReader& reader, int depth) override;
    void Write(MonolithTreeWriter& writer) const override;
    uint64_t EncodedLength() const override;
    bool IsDirectory() const override { return true; }
    uint64_t ChunkSize() const override;

    // The first entry of that name (A-Z case ignored) and its position.
    MonolithTreeEntry* Find(const String& entryName, uint32_t* index = nullptr) const;
    // Whether a file at or below this entry has an open handle.
    bool HasOpenFiles() const;
    // Takes the entry out of the list and frees it, or leaves it to its users.
    void RemoveEntry(uint32_t index);

    // Entries are added at the end (Find catches up with those); any other
    // change to the list goes through RemoveEntry.
    BasicList<MonolithTreeEntry*> entries;

private:
    struct Indexed {
        MonolithTreeEntry* entry;
        uint32_t position;
    };
    // Find's index of the first entries.size() it has seen, by folded name,
    // so that a folder of many entries is not searched from the start for
    // each one.
    mutable std::unordered_map<std::u16string, Indexed> m_index;
    mutable size_t m_indexed { 0 };
};

// A volume's metadata in memory, read from and saved to its tree chunk. Owned
// by the volume; it holds a reference to the chunk.
class MonolithTree {
public:
    // Deeper nesting is refused as damage.
    static constexpr int kMaxDepth = 256;

    MonolithTree(TarnChunk* chunk, bool littleEndian);
    ~MonolithTree();
    MonolithTree(const MonolithTree&) = delete;
    MonolithTree& operator=(const MonolithTree&) = delete;

    // Reads the chunk's data; false on any damage.
    bool Read();
    // Starts an empty tree (a new volume).
    void Reset();
    // Encodes the whole tree and writes it into the chunk.
    bool Save();

    MonolithTreeDirectory* Root() const { return m_root.get(); }
    bool IsLittleEndian() const { return m_littleEndian; }

    // Decoding and encoding of the chunk's bytes.
    bool Decode(const uint8_t* bytes, size_t size);
    std::vector<uint8_t> Encode() const;

private:
    std::unique_ptr<MonolithTreeDirectory> m_root;
    bool m_littleEndian;
    RefPointer<TarnChunk> m_chunk;
};

// The attribute word of an entry and the storage attribute byte.
uint8_t StorageAttributesFromEntry(uint32_t word, bool directory);
uint32_t EntryAttributesFromStorage(uint8_t flags);

// Reads numbers of one byte order from a buffer; a read past the end fails.
class MonolithTreeReader {
public:
    MonolithTreeReader(const uint8_t* bytes, size_t size, bool littleEndian);
    bool Read16(uint16_t& value);
    bool Read32(uint32_t& value);
    bool Read64(uint64_t& value);
    size_t Remaining() const { return m_size - m_at; }

private:
    bool ReadNumber(uint64_t& value, int bytes);
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at { 0 };
    bool m_littleEndian;
};

class MonolithTreeWriter {
public:
    explicit MonolithTreeWriter(bool littleEndian);
    void Write16(uint16_t value) { WriteNumber(value, 2); }
    void Write32(uint32_t value) { WriteNumber(value, 4); }
    void Write64(uint64_t value) { WriteNumber(value, 8); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    void WriteNumber(uint64_t value, int bytes);
    std::vector<uint8_t> m_bytes;
    bool m_littleEndian;
};

} // namespace KOLVO
