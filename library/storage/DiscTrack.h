#pragma once

#include "core/RefPointer.h"
#include "storage/File.h"

#include <cstdint>
#include <vector>

namespace KOLVO {

// The data track of a disc image: a run of sectors in a file of the storage
// tree, each holding 2048 bytes of user data. Sectors are numbered as on
// the disc, so a file system's own sector numbers address them. Owned by
// its volume; it holds the file, and is used under the volume's lock.
class DiscTrack {
public:
    static constexpr uint32_t kSectorSize = 2048;

    // How the sectors lie in the file.
    enum class Layout {
        // The user data alone: an ISO file, MODE1/2048 or MODE2/2048.
        Cooked,
        // Whole 2352-byte sectors as read off the disc (MODE1/2352,
        // MODE2/2352), by the mode the sheet gives.
        RawMode1,
        RawMode2,
        // Mode 2 sectors without their sync and header (MODE2/2336).
        Headerless,
    };

    static uint32_t BytesPerSector(Layout layout);

    // count sectors from byte start of the file; the first is the disc's
    // sector first.
    DiscTrack(RefPointer<File> file, uint64_t start, Layout layout, uint32_t first, uint32_t count);

    // Reads the user data of count whole sectors; false when any of them
    // lies outside the track, cannot be read or is a form-2 sector (whose
    // data is no file system's).
    bool ReadSectors(uint32_t sector, uint32_t count, void* buffer) const;
    // The sector where the track (and so its file system) begins.
    uint32_t FirstSector() const { return m_first; }
    // The first sector past the track.
    uint32_t EndSector() const { return m_first + m_count; }

private:
    // Where the 2048 bytes of user data begin in the sector's bytes.
    bool UserData(const uint8_t* sector, size_t& offset) const;

    RefPointer<File> m_file;
    uint64_t m_start;
    Layout m_layout;
    uint32_t m_bytes;
    uint32_t m_first;
    uint32_t m_count;
    // Whole sectors read at once before their user data is taken out.
    mutable std::vector<uint8_t> m_whole;
};

} // namespace KOLVO
