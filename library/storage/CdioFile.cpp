/*
 * Serves reads of one file in a mounted disc image straight from the track's sectors. Read clips a
 * request to the file's end and walks the entry's extents in order, and ReadExtent turns each
 * piece into sector reads. Read, Seek and Tell share the position under the object's lock;
 * ReadExtent takes no lock and relies on Read holding it. Writing and resizing fail.
 */
#include "storage/CdioFile.h"

#include "storage/CdioDirectory.h"
#include "storage/CdioVolume.h"

#include <algorithm>
#include <cstring>

namespace KOLVO {

namespace {

constexpr uint64_t kSector = DiscTrack::kSectorSize;

} // namespace

CdioFile::CdioFile(const String& name, Directory* parent, CdioVolume* volume, const DiscEntry* entry)
    : Object(volume)
    , File(name, parent)
    , m_volume(volume)
    , m_entry(entry)
{
}

CdioFile::~CdioFile() = default;

void CdioFile::GetAttributes(uint8_t& flags)
{
    flags = uint8_t((flags & ~kAttributeMask) | DiscAttributes(*m_entry));
}

void CdioFile::GetTimes(Times& times)
{
    times = m_entry->times;
}

RefPointer<Volume> CdioFile::GetVolume()
{
    return RefPointer<Volume>(m_volume);
}

bool CdioFile::ReadExtent(const DiscEntry::Extent& extent, uint64_t offset, uint64_t count, uint8_t* out)
{
    const DiscTrack& track = m_volume->Track();
    uint8_t edge[kSector];
    // For offset 3000 and count 5000, the first pass copies 1096 bytes from byte 952 of the
    // extent's second sector, the next reads one whole sector into out, and the last copies 1856
    // bytes through edge.
    while (count > 0) {
        uint32_t sector = extent.sector + uint32_t(offset / kSector);
        uint64_t within = offset % kSector;
        if (within == 0 && count >= kSector) {
            // Whole sectors go straight into the caller's buffer.
            uint32_t sectors = uint32_t(std::min<uint64_t>(count / kSector, kSectorsPerRead));
            if (!track.ReadSectors(sector, sectors, out))
                return false;
            uint64_t bytes = uint64_t(sectors) * kSector;
            out += bytes;
            offset += bytes;
            count -= bytes;
            continue;
        }
        if (!track.ReadSectors(sector, 1, edge))
            return false;
        uint64_t bytes = std::min<uint64_t>(count, kSector - within);
        std::memcpy(out, edge + within, size_t(bytes));
        out += bytes;
        offset += bytes;
        count -= bytes;
    }
    return true;
}

bool CdioFile::Read(uint64_t count, void* buffer, uint64_t* read)
{
    ObjectLock guard(*this);
    uint64_t size = m_entry->size;
    // At or past the end nothing is wanted, which also keeps size - m_position from wrapping.
    uint64_t wanted = m_position < size ? std::min(count, size - m_position) : 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    uint64_t start = 0;
    bool whole = true;
    for (const DiscEntry::Extent& extent : m_entry->extents) {
        if (done == wanted)
            break;
        uint64_t end = start + extent.size;
        uint64_t at = m_position + done;
        if (at < end) {
            uint64_t n = std::min(wanted - done, end - at);
            if (!ReadExtent(extent, at - start, n, out + done)) {
                whole = false;
                break;
            }
            done += n;
        }
        start = end;
    }
    // Only finished pieces count: bytes that a failed ReadExtent already put in the buffer are not
    // reported.
    m_position += done;
    if (read)
        *read = done;
    // A read cut short by the end of the file also returns false, with the bytes it got in read.
    return whole && done == count;
}

bool CdioFile::Write(uint64_t, const void*, uint64_t* written)
{
    if (written)
        *written = 0;
    return false;
}

bool CdioFile::SetSize(uint64_t)
{
    return false;
}

uint64_t CdioFile::GetSize()
{
    return m_entry->size;
}

bool CdioFile::Seek(uint64_t offset)
{
    ObjectLock guard(*this);
    // The end itself is a valid position; a refused seek leaves the old one.
    if (offset > m_entry->size)
        return false;
    m_position = offset;
    return true;
}

uint64_t CdioFile::Tell()
{
    ObjectLock guard(*this);
    return m_position;
}

} // namespace KOLVO
