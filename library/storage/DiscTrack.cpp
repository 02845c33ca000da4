#include "storage/DiscTrack.h"

#include <algorithm>
#include <cstring>

namespace KOLVO {

namespace {

// Sectors read from the file at once for a track whose sectors carry more
// than their user data.
constexpr uint32_t kWholeSectorsPerRead = 32;

// Offsets inside a raw sector: 12 bytes of sync, 4 of header (its last the
// mode), then for mode 2 the 8-byte subheader.
constexpr size_t kModeByte = 15;
constexpr size_t kMode1Data = 16;
constexpr size_t kRawSubheader = 16;
constexpr size_t kSubheaderSize = 8;
// The subheader's submode byte; its form bit marks sectors of 2324 bytes.
constexpr size_t kSubmode = 2;
constexpr uint8_t kForm2 = 0x20;

} // namespace

uint32_t DiscTrack::BytesPerSector(Layout layout)
{
    switch (layout) {
    case Layout::Cooked:
        break;
    case Layout::RawMode1:
    case Layout::RawMode2:
        return 2352;
    case Layout::Headerless:
        return 2336;
    }
    return kSectorSize;
}

DiscTrack::DiscTrack(RefPointer<File> file, uint64_t start, Layout layout, uint32_t first, uint32_t count)
    : m_file(std::move(file))
    , m_start(start)
    , m_layout(layout)
    , m_bytes(BytesPerSector(layout))
    , m_first(first)
    // Sector numbers stay within 32 bits.
    , m_count(std::min(count, UINT32_MAX - first))
{
    if (m_layout != Layout::Cooked)
        m_whole.resize(size_t(kWholeSectorsPerRead) * m_bytes);
}

bool DiscTrack::UserData(const uint8_t* sector, size_t& offset) const
{
    const uint8_t* subheader = nullptr;
    switch (m_layout) {
    case Layout::Cooked:
        offset = 0;
        return true;
    case Layout::Headerless:
        subheader = sector;
        break;
    case Layout::RawMode1:
    case Layout::RawMode2: {
        // The header's own mode wins over the sheet's: sheets made by hand
        // name the wrong one at times. Blank sectors have mode 0.
        uint8_t mode = sector[kModeByte];
        if (mode == 1 || (mode != 2 && m_layout == Layout::RawMode1)) {
            offset = kMode1Data;
            return true;
        }
        subheader = sector + kRawSubheader;
        break;
    }
    }
    offset = size_t(subheader - sector) + kSubheaderSize;
    return !(subheader[kSubmode] & kForm2);
}

bool DiscTrack::ReadSectors(uint32_t sector, uint32_t count, void* buffer) const
{
    if (count == 0)
        return true;
    if (sector < m_first || sector >= EndSector() || count > EndSector() - sector)
        return false;
    uint64_t at = m_start + uint64_t(sector - m_first) * m_bytes;
    if (m_layout == Layout::Cooked)
        return m_file->ReadAt(at, uint64_t(count) * kSectorSize, buffer, nullptr);

    auto* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        uint32_t sectors = std::min(count, kWholeSectorsPerRead);
        if (!m_file->ReadAt(at, uint64_t(sectors) * m_bytes, m_whole.data(), nullptr))
            return false;
        for (uint32_t i = 0; i < sectors; ++i) {
            const uint8_t* whole = m_whole.data() + size_t(i) * m_bytes;
            size_t offset = 0;
            if (!UserData(whole, offset))
                return false;
            std::memcpy(out, whole + offset, kSectorSize);
            out += kSectorSize;
        }
        at += uint64_t(sectors) * m_bytes;
        count -= sectors;
    }
    return true;
}

} // namespace KOLVO
