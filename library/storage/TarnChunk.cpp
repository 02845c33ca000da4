/*
 * Keeps a tree of chunks within one file, each a header followed by data, where a container's data
 * is a row of child chunks. Offsets are relative to the parent's data, and reads, writes and moves
 * climb the parents as absolute positions. Resizing a chunk moves the bytes behind it at each
 * level above, after which UpdateChecksums has to bring the checksums up to date from that chunk
 * to the top. Each container maps offsets to its live child objects without owning them and
 * remembers the children scanned so far; both must follow when bytes move.
 */
#include "storage/TarnChunk.h"

#include <algorithm>
#include <zlib.h>

namespace KOLVO {

void PutBigEndian(uint8_t* out, uint64_t value, int bytes)
{
    // Filled from the last byte back: 0x0114 in 2 bytes gives 01 14. Higher bits that do not fit
    // are dropped.
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = uint8_t(value & 0xFF);
        value >>= 8;
    }
}

uint64_t GetBigEndian(const uint8_t* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | in[i];
    return value;
}

namespace {

constexpr uint64_t kChecksumBlock = 1048576;

// The tag's low half comes before its high half, each big-endian: 0x12345678 is stored as 56 78 12
// 34. DecodeHeader must mirror this order and these offsets, 20 bytes in all.
void EncodeHeader(const TarnChunk::Header& header, uint8_t out[TarnChunk::kHeaderSize])
{
    PutBigEndian(out, header.tag & 0xFFFF, 2);
    PutBigEndian(out + 2, header.tag >> 16, 2);
    PutBigEndian(out + 4, header.size, 8);
    PutBigEndian(out + 12, header.flags, 4);
    PutBigEndian(out + 16, header.checksum, 4);
}

TarnChunk::Header DecodeHeader(const uint8_t in[TarnChunk::kHeaderSize])
{
    TarnChunk::Header header;
    header.tag = uint32_t(GetBigEndian(in, 2)) | uint32_t(GetBigEndian(in + 2, 2)) << 16;
    header.size = GetBigEndian(in + 4, 8);
    header.flags = uint32_t(GetBigEndian(in + 12, 4));
    header.checksum = uint32_t(GetBigEndian(in + 16, 4));
    return header;
}

bool TagMatches(uint32_t wanted, uint32_t tag)
{
    return wanted == 0 || wanted == tag;
}

} // namespace

TarnChunk::TarnChunk()
    : m_headerSize(0)
{
}

// Does not enter itself in the parent's m_children; ChildAt and AddChild do that, and the
// destructor takes the entry out again.
TarnChunk::TarnChunk(TarnChunk* parent, uint64_t offset, const Header& header)
    : Object(parent)
    , m_tag(header.tag)
    , m_size(header.size)
    , m_flags(header.flags)
    , m_checksum(header.checksum)
    , m_offset(offset)
    , m_parent(parent)
{
}

TarnChunk::~TarnChunk()
{
    // A removed chunk must leave the map alone: the chunk that moved down may now be listed under
    // its old offset.
    if (m_parent && !m_removed) {
        auto found = m_parent->m_children.find(m_offset);
        if (found != m_parent->m_children.end() && found->second == this)
            m_parent->m_children.erase(found);
    }
}

uint64_t TarnChunk::HeaderPosition() const
{
    return m_parent ? m_parent->DataPosition() + m_offset : 0;
}

uint64_t TarnChunk::DataPosition() const
{
    // With 20-byte headers, a chunk at offset 30 of a top chunk without a header has its data at
    // 50, and its own first child has its data at 70.
    uint64_t position = 0;
    for (const TarnChunk* chunk = this; chunk; chunk = chunk->m_parent.Get())
        position += chunk->m_headerSize + chunk->m_offset;
    return position;
}

// Only the removed chunk itself carries the mark, so a chunk further down learns of it by looking
// through its parents.
bool TarnChunk::IsDetached() const
{
    for (const TarnChunk* chunk = this; chunk; chunk = chunk->m_parent.Get())
        if (chunk->m_removed)
            return true;
    return false;
}

bool TarnChunk::ReadHeader(uint64_t dataOffset, Header& header)
{
    ObjectLock guard(*this);
    uint64_t size = DataSize();
    // The offset is compared first, as size - dataOffset would wrap around for an offset past the
    // end.
    if (IsDataChunk() || dataOffset > size || size - dataOffset < kHeaderSize)
        return false;
    uint8_t bytes[kHeaderSize];
    if (!ReadAbsolute(DataPosition() + dataOffset, kHeaderSize, bytes, nullptr))
        return false;
    header = DecodeHeader(bytes);
    // A size below the header would make walks stand still; one past the
    // container would reach into its neighbours.
    return header.size >= kHeaderSize && header.size <= size - dataOffset;
}

// Extends the list of known children until it holds count of them, reading only headers. Children
// of sizes 30 and 50 lie at 0 and 30, and the next is looked for at 80. The end of the data or a
// bad header ends the scan until ShiftChildren resets it.
bool TarnChunk::ScanTo(size_t count)
{
    while (m_scanned.size() < count && !m_scanComplete) {
        uint64_t offset = m_scanned.empty() ? 0 : m_scanned.back().offset + m_scanned.back().size;
        Header header;
        if (offset >= DataSize() || !ReadHeader(offset, header)) {
            m_scanComplete = true;
            break;
        }
        m_scanned.push_back({ offset, header.size, header.tag });
    }
    return m_scanned.size() >= count;
}

RefPointer<TarnChunk> TarnChunk::ChildAt(uint64_t offset)
{
    // A live child is handed out again rather than made twice, so that all its holders see the
    // same size, offset and checksum.
    auto found = m_children.find(offset);
    if (found != m_children.end())
        return found->second;
    Header header;
    if (!ReadHeader(offset, header))
        return nullptr;
    RefPointer<TarnChunk> child(new TarnChunk(this, offset, header));
    m_children.emplace(offset, child.Get());
    return child;
}

RefPointer<TarnChunk> TarnChunk::GetChild(uint32_t index, uint32_t tag)
{
    ObjectLock guard(*this);
    if (IsDataChunk() || DataSize() == 0)
        return nullptr;
    // Any tag: the index-th child of the scan, without counting up to it.
    if (tag == 0)
        return ScanTo(size_t(index) + 1) ? ChildAt(m_scanned[index].offset) : nullptr;
    // The index counts only children with the wanted tag: among tags 5, 7, 5, index 1 of tag 5 is
    // the third child.
    uint32_t seen = 0;
    for (size_t i = 0; ScanTo(i + 1); ++i) {
        if (!TagMatches(tag, m_scanned[i].tag))
            continue;
        if (seen++ == index)
            return ChildAt(m_scanned[i].offset);
    }
    return nullptr;
}

// Null stands both for the end of the data and for a header that cannot be read; Verify tells them
// apart by comparing the child's end with DataSize.
RefPointer<TarnChunk> TarnChunk::NextChild(TarnChunk* child)
{
    ObjectLock guard(*this);
    if (!child || child->m_parent.Get() != this || child->m_removed)
        return nullptr;
    uint64_t next = child->m_offset + child->m_size;
    if (next >= DataSize())
        return nullptr;
    return ChildAt(next);
}

RefPointer<TarnChunk> TarnChunk::AddChild(uint32_t tag, bool dataChunk)
{
    ObjectLock guard(*this);
    if (IsDataChunk() || IsDetached())
        return nullptr;
    // The new chunk goes at the old end of the data and starts as a bare header: with 80 bytes of
    // data it lies at 80 and the container grows to 100.
    uint64_t offset = DataSize();
    if (!Resize(offset + kHeaderSize))
        return nullptr;
    Header header;
    header.tag = tag;
    header.size = kHeaderSize;
    header.flags = dataChunk ? kFlagData : 0;
    RefPointer<TarnChunk> child(new TarnChunk(this, offset, header));
    m_children.emplace(offset, child.Get());
    // A finished scan does not look at the file again, so the new child is added by hand; an
    // unfinished one will come to it.
    if (m_scanComplete)
        m_scanned.push_back({ offset, kHeaderSize, tag });
    if (!child->WriteHeader() || !child->UpdateChecksums())
        return nullptr;
    return child;
}

bool TarnChunk::RemoveChild(uint32_t index, uint32_t tag)
{
    ObjectLock guard(*this);
    RefPointer<TarnChunk> child = GetChild(index, tag);
    if (!child)
        return false;
    uint64_t offset = child->m_offset, size = child->m_size;
    // With children of sizes 30, 50 and 20, removing the second leaves a tail of 100 - 30 - 50 =
    // 20 bytes, which moves from 80 to 30. The container then shrinks to 50.
    uint64_t tail = DataSize() - offset - size;
    if (!MoveBytes(DataPosition() + offset + size, DataPosition() + offset, tail))
        return false;
    // The removed chunk keeps living for whoever holds it, cut off from the
    // file; the chunks behind it move down.
    child->m_removed = true;
    m_children.erase(offset);
    ShiftChildren(offset, -int64_t(size));
    return Resize(DataSize() - size) && UpdateChecksums();
}

// Brings the bookkeeping in line after bytes have moved. Only children beyond after get a new
// offset, so a resized child keeps its own. The scan is dropped because its offsets and sizes no
// longer hold.
void TarnChunk::ShiftChildren(uint64_t after, int64_t delta)
{
    m_scanned.clear();
    m_scanComplete = false;
    // The offsets are the map's keys, so a new map is built instead of changing entries during the
    // walk.
    BasicMap<uint64_t, TarnChunk*> shifted;
    for (auto& [offset, child] : m_children) {
        if (offset > after) {
            child->m_offset = uint64_t(int64_t(offset) + delta);
            shifted.emplace(child->m_offset, child);
        } else {
            shifted.emplace(offset, child);
        }
    }
    m_children = std::move(shifted);
}

bool TarnChunk::WriteHeader()
{
    ObjectLock guard(*this);
    if (!m_parent || m_removed)
        return false;
    Header header { m_tag, m_size, m_flags, m_checksum };
    uint8_t bytes[kHeaderSize];
    EncodeHeader(header, bytes);
    return m_parent->WriteAbsolute(HeaderPosition(), kHeaderSize, bytes, nullptr);
}

// Changes the data size by moving whatever follows this chunk in the parent, and has the parent
// resize itself in the same way, up to the top. The header written at the end still carries the
// old checksum, so callers follow up with UpdateChecksums.
bool TarnChunk::Resize(uint64_t newDataSize)
{
    ObjectLock guard(*this);
    if (!m_parent || m_removed)
        return false;
    TarnChunk& parent = *m_parent;
    int64_t delta = int64_t(newDataSize) - int64_t(DataSize());
    if (delta == 0)
        return true;
    uint64_t end = m_offset + m_size;
    uint64_t parentSize = parent.DataSize();
    if (end > parentSize)
        return false;
    uint64_t tail = parentSize - end;
    // Both positions stay valid while the parent is resized, since that moves only bytes behind
    // the parent's end.
    uint64_t from = parent.DataPosition() + end;
    uint64_t to = uint64_t(int64_t(from) + delta);
    // Shrinking moves first, growing makes room first, so nothing is lost.
    if (delta < 0) {
        if (!MoveBytes(from, to, tail) || !parent.Resize(uint64_t(int64_t(parentSize) + delta)))
            return false;
    } else {
        if (!parent.Resize(uint64_t(int64_t(parentSize) + delta)) || !MoveBytes(from, to, tail))
            return false;
    }
    m_size = uint64_t(int64_t(m_size) + delta);
    parent.ShiftChildren(m_offset, delta);
    return WriteHeader();
}

// Positions are absolute, so each level passes them up unchanged. A removed chunk refuses, because
// other bytes may now lie in its old place; this also stops requests from the chunks below it.
bool TarnChunk::MoveBytes(uint64_t from, uint64_t to, uint64_t count)
{
    if (!m_parent || m_removed)
        return false;
    return m_parent->MoveBytes(from, to, count);
}

bool TarnChunk::ReadAbsolute(uint64_t position, uint64_t count, void* buffer, uint64_t* read)
{
    if (!m_parent || m_removed) {
        if (read)
            *read = 0;
        return false;
    }
    return m_parent->ReadAbsolute(position, count, buffer, read);
}

bool TarnChunk::WriteAbsolute(uint64_t position, uint64_t count, const void* buffer, uint64_t* written)
{
    if (!m_parent || m_removed) {
        if (written)
            *written = 0;
        return false;
    }
    return m_parent->WriteAbsolute(position, count, buffer, written);
}

bool TarnChunk::ReadData(uint64_t offset, uint64_t count, void* buffer, uint64_t* read)
{
    ObjectLock guard(*this);
    if (read)
        *read = 0;
    uint64_t size = DataSize();
    if (offset > size)
        return false;
    // A read past the end delivers what is there but returns false: with 100 bytes of data, 20
    // from offset 90 gives 10 and sets read to 10.
    uint64_t n = std::min(count, size - offset);
    uint64_t done = 0;
    bool ok = n == 0 || ReadAbsolute(DataPosition() + offset, n, buffer, &done);
    if (read)
        *read = done;
    return ok && done == count;
}

bool TarnChunk::WriteData(uint64_t offset, uint64_t count, const void* buffer, uint64_t* written)
{
    ObjectLock guard(*this);
    if (written)
        *written = 0;
    // A write may start at the end but not beyond it, so no gap arises. It can grow the chunk but
    // never shrinks it; that takes SetDataSize.
    if (!IsDataChunk() || offset > DataSize())
        return false;
    if (count > DataSize() - offset && !Resize(offset + count))
        return false;
    if (count && !WriteAbsolute(DataPosition() + offset, count, buffer, written))
        return false;
    return UpdateChecksums();
}

bool TarnChunk::SetDataSize(uint64_t size)
{
    ObjectLock guard(*this);
    if (!IsDataChunk())
        return false;
    return Resize(size) && UpdateChecksums();
}

// A data chunk's checksum is the CRC-32 of its bytes, a container's that of its children's headers
// alone. As those headers hold the children's own checksums, a change deep down still shows at
// each level above without their data being read again. An empty chunk gives 0.
bool TarnChunk::ComputeChecksum(uint32_t& checksum)
{
    ObjectLock guard(*this);
    uLong crc = crc32(0, nullptr, 0);
    uint64_t size = DataSize();
    if (IsDataChunk()) {
        std::vector<uint8_t> buffer(size_t(std::min(size, kChecksumBlock)));
        // Read in blocks to bound the memory: 2500000 bytes take two blocks of 1048576 and one of
        // 402848.
        for (uint64_t at = 0; at < size;) {
            uint64_t n = std::min(size - at, kChecksumBlock);
            if (!ReadData(at, n, buffer.data(), nullptr))
                return false;
            crc = crc32(crc, buffer.data(), uInt(n));
            at += n;
        }
    } else {
        uint8_t bytes[kHeaderSize];
        for (uint64_t at = 0; at < size;) {
            // The children must fill the container exactly; a rest too short for a header counts
            // as a failure.
            if (size - at < kHeaderSize || !ReadAbsolute(DataPosition() + at, kHeaderSize, bytes, nullptr))
                return false;
            Header header = DecodeHeader(bytes);
            if (header.size < kHeaderSize || header.size > size - at)
                return false;
            crc = crc32(crc, bytes, kHeaderSize);
            at += header.size;
        }
    }
    checksum = uint32_t(crc);
    return true;
}

bool TarnChunk::UpdateChecksums()
{
    ObjectLock guard(*this);
    // Goes from the chunk upwards, writing each header before the parent's turn, because the
    // parent computes its checksum from the headers in the file.
    for (TarnChunk* chunk = this; chunk; chunk = chunk->m_parent.Get()) {
        uint32_t checksum;
        if (!chunk->ComputeChecksum(checksum))
            return false;
        chunk->m_checksum = checksum;
        if (!chunk->WriteHeader())
            return false;
    }
    return true;
}

// Checks the children before their container and stops at the first chunk that fails, which
// damaged then receives; on success damaged is not touched. checked counts the chunks found intact
// up to then.
bool TarnChunk::Verify(RefPointer<TarnChunk>* damaged, uint64_t* checked)
{
    if (checked)
        *checked = 0;
    ObjectLock guard(*this);
    // Depth first with an explicit stack: a damaged file may nest chunks
    // far deeper than a call stack should go.
    struct Frame {
        RefPointer<TarnChunk> chunk;
        RefPointer<TarnChunk> child;
        bool started;
    };
    std::vector<Frame> stack;
    stack.push_back({ RefPointer<TarnChunk>(this), nullptr, false });
    auto fail = [&](TarnChunk* chunk) {
        if (damaged)
            *damaged = chunk;
        return false;
    };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        TarnChunk* chunk = frame.chunk.Get();
        if (!chunk->IsDataChunk()) {
            RefPointer<TarnChunk> next;
            if (!frame.started) {
                frame.started = true;
                if (chunk->DataSize() > 0) {
                    next = chunk->GetChild(0, 0);
                    if (!next)
                        return fail(chunk);
                }
            } else if (frame.child) {
                next = chunk->NextChild(frame.child.Get());
                // No next child although bytes remain means that the header there is bad, so the
                // container is reported.
                if (!next && frame.child->m_offset + frame.child->m_size < chunk->DataSize())
                    return fail(chunk);
            }
            if (next) {
                // Remembered before the push, which may move the frames and leave the reference
                // dangling.
                frame.child = next;
                stack.push_back({ next, nullptr, false });
                continue;
            }
        }
        // Reached by a data chunk at once and by a container when its children are done or it has
        // none. The children need their own check, since the container's checksum covers only
        // their headers.
        uint32_t checksum;
        if (!chunk->ComputeChecksum(checksum) || checksum != chunk->m_checksum)
            return fail(chunk);
        if (checked)
            ++*checked;
        stack.pop_back();
    }
    return true;
}

} // namespace KOLVO
