#pragma once

#include "core/Containers.h"
#include "core/Object.h"
#include "core/RefPointer.h"

#include <cstdint>
#include <vector>

namespace KOLVO {

class TarnFile;

// One chunk of a ".trn" archive: a 20-byte header (tag, size, flags, CRC-32
// of the data area) and a data area that is raw bytes or the chunk's
// children back to back. Chunk objects exist only while referenced and
// share the archive's lock; each holds a reference to its parent (and so to
// the file), and the parent caches its live children by offset without
// holding them. The bytes are the truth: every header read is checked
// against the data around it before it is used.
class TarnChunk : public virtual Object {
public:
    struct Header {
        uint32_t tag { 0 };
        uint64_t size { 0 };
        uint32_t flags { 0 };
        uint32_t checksum { 0 };
    };

    static constexpr uint32_t kHeaderSize = 20;
    static constexpr uint32_t kFlagData = 1;

    // A tag's low half is its group, its high half its number; 0 matches
    // any tag in searches.
    static constexpr uint32_t MakeTag(uint16_t group, uint16_t number)
    {
        return uint32_t(group) | uint32_t(number) << 16;
    }

    TarnChunk(TarnChunk* parent, uint64_t offset, const Header& header);
    ~TarnChunk() override;

    virtual RefPointer<TarnChunk> AddChild(uint32_t tag, bool dataChunk);
    virtual RefPointer<TarnChunk> NextChild(TarnChunk* child);
    // The index-th child among those whose tag matches.
    virtual RefPointer<TarnChunk> GetChild(uint32_t index, uint32_t tag);
    virtual bool RemoveChild(uint32_t index, uint32_t tag);
    virtual bool WriteHeader();
    virtual bool Resize(uint64_t newDataSize);
    // Positions are absolute in the file.
    virtual bool MoveBytes(uint64_t from, uint64_t to, uint64_t count);
    virtual bool ReadAbsolute(uint64_t position, uint64_t count, void* buffer, uint64_t* read);
    virtual bool WriteAbsolute(uint64_t position, uint64_t count, const void* buffer, uint64_t* written);

    // True only when exactly count bytes were read (0 at the end is true).
    bool ReadData(uint64_t offset, uint64_t count, void* buffer, uint64_t* read);
    // Grows the chunk when the write reaches past its end; data chunks only.
    bool WriteData(uint64_t offset, uint64_t count, const void* buffer, uint64_t* written);
    bool SetDataSize(uint64_t size);
    // Decodes and checks the header at this offset of the data area.
    bool ReadHeader(uint64_t dataOffset, Header& header);
    bool ComputeChecksum(uint32_t& checksum);
    // Recomputes this chunk's checksum and every one above it.
    bool UpdateChecksums();
    // Checks every checksum below and of this chunk; the first chunk found
    // damaged (innermost first) goes to damaged when asked, and the number
    // of checksums found good to checked.
    bool Verify(RefPointer<TarnChunk>* damaged = nullptr, uint64_t* checked = nullptr);

    uint32_t Tag() const { return m_tag; }
    uint64_t Size() const { return m_size; }
    uint32_t Flags() const { return m_flags; }
    uint32_t Checksum() const { return m_checksum; }
    bool IsDataChunk() const { return m_flags & kFlagData; }
    uint32_t HeaderSize() const { return m_headerSize; }
    uint64_t DataSize() const { return m_size > m_headerSize ? m_size - m_headerSize : 0; }
    uint64_t Offset() const { return m_offset; }
    TarnChunk* Parent() const { return m_parent.Get(); }
    // The absolute position of the header and of the data area.
    uint64_t HeaderPosition() const;
    uint64_t DataPosition() const;
    // Whether this chunk or one above it was removed from the archive.
    bool IsDetached() const;

protected:
    // The root's constructor.
    TarnChunk();

    // Offsets of later children move by delta after one of them changed size.
    void ShiftChildren(uint64_t after, int64_t delta);
    RefPointer<TarnChunk> ChildAt(uint64_t offset);

    uint32_t m_tag { 0 };
    uint64_t m_size { 0 };
    uint32_t m_flags { 0 };
    uint32_t m_checksum { 0 };
    uint32_t m_headerSize { kHeaderSize };
    uint64_t m_offset { 0 };
    RefPointer<TarnChunk> m_parent;
    bool m_removed { false };

private:
    struct Scanned {
        uint64_t offset;
        uint64_t size;
        uint32_t tag;
    };
    // The children found so far by walking the data area, so that asking for
    // the n-th child does not read n headers again.
    bool ScanTo(size_t count);

    BasicMap<uint64_t, TarnChunk*> m_children;
    std::vector<Scanned> m_scanned;
    bool m_scanComplete { false };
};

} // namespace KOLVO
