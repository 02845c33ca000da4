/*
 * Opens a disc image through libcdio and reads whole sectors from it. Open uses the library's cue
 * sheet reader when the path ends in ".cue" and its ISO reader otherwise, then sets the range from
 * m_first to m_end that ReadSectors checks requests against. An opened image has exactly one of
 * the two handles set, and ReadSectors chooses its library call by it.
 */
#include "storage/CdioImage.h"

#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <filesystem>
#include <mutex>

namespace KOLVO {

namespace {

// libcdio writes its complaints about damaged images to standard error;
// the mount reports what matters in its own words instead.
void QuietLog(cdio_log_level_t, const char*)
{
}

void Silence()
{
    // The log handler is one setting for the whole process, so it is installed on the first call
    // only.
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(QuietLog); });
}

// Only text is lowered, so suffix must be given in lower case: "disc.CUE" matches ".cue".
bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    std::string tail(suffix);
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = text[text.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != tail[i])
            return false;
    }
    return true;
}

} // namespace

// Closes whichever handle was opened. Open stores a handle here at once, so its early returns
// release it along with the image.
struct CdioImage::Handles {
    iso9660_t* iso { nullptr };
    CdIo_t* cdio { nullptr };
    ~Handles()
    {
        if (iso)
            iso9660_close(iso);
        if (cdio)
            cdio_destroy(cdio);
    }
};

std::unique_ptr<CdioImage> CdioImage::Open(const std::string& nativePath, std::string& problem)
{
    Silence();
    std::unique_ptr<CdioImage> image(new CdioImage());
    image->m_handles = std::make_unique<Handles>();
    Handles& handles = *image->m_handles;
    if (EndsWithNoCase(nativePath, ".cue")) {
        handles.cdio = cdio_open_cue(nativePath.c_str());
        if (!handles.cdio) {
            problem = "its cue sheet cannot be read, or its data file (the same name ending in .bin) is missing";
            return nullptr;
        }
        track_t first = cdio_get_first_track_num(handles.cdio);
        track_t count = cdio_get_num_tracks(handles.cdio);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) {
            problem = "its cue sheet names no track";
            return nullptr;
        }
        for (track_t track = first; track < first + count; ++track) {
            track_format_t format = cdio_get_track_format(handles.cdio, track);
            // Audio tracks are passed over; the first data track decides the result, even when its
            // sector range proves unusable.
            if (format != TRACK_FORMAT_DATA && format != TRACK_FORMAT_XA)
                continue;
            lsn_t start = cdio_get_track_lsn(handles.cdio, track);
            lsn_t last = cdio_get_track_last_lsn(handles.cdio, track);
            if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || start < 0 || last < start) {
                problem = "its data track has no sectors";
                return nullptr;
            }
            image->m_first = uint32_t(start);
            // libcdio gives the last sector itself, while m_end is one past it: a track from 0 to
            // 299 ends at 300.
            image->m_end = uint32_t(last) + 1;
            return image;
        }
        problem = "its cue sheet names no data track";
        return nullptr;
    }
    std::error_code failed;
    uint64_t bytes = std::filesystem::file_size(nativePath, failed);
    if (failed) {
        problem = "it is not a file";
        return nullptr;
    }
    // The primary descriptor follows sixteen sectors of system area.
    if (bytes < 17 * uint64_t(kSectorSize)) {
        problem = "it is too short to hold a file system";
        return nullptr;
    }
    // Only the primary descriptor is checked here; the volume reads the
    // supplementary ones itself, sector by sector.
    handles.iso = iso9660_open_ext(nativePath.c_str(), ISO_EXTENSION_NONE);
    if (!handles.iso) {
        problem = "it holds no ISO 9660 file system";
        return nullptr;
    }
    // A partial sector at the end is dropped: 41060 bytes make 20 sectors.
    uint64_t sectors = bytes / kSectorSize;
    // libcdio numbers sectors with a signed 32-bit value.
    image->m_end = sectors > INT32_MAX ? uint32_t(INT32_MAX) : uint32_t(sectors);
    return image;
}

CdioImage::~CdioImage() = default;

bool CdioImage::ReadSectors(uint32_t sector, uint32_t count, void* buffer) const
{
    if (count == 0)
        return true;
    // Comparing count with the room left avoids a sum that could wrap: with m_end at 100, sector
    // 98 allows 2 sectors but not 3.
    if (sector < m_first || sector >= m_end || count > m_end - sector)
        return false;
    if (m_handles->iso) {
        // The library returns the number of bytes read, so a short read counts as a failure.
        long read = iso9660_iso_seek_read(m_handles->iso, buffer, lsn_t(sector), long(count));
        return read == long(count) * long(kSectorSize);
    }
    return cdio_read_data_sectors(m_handles->cdio, buffer, lsn_t(sector), kSectorSize, count) == DRIVER_OP_SUCCESS;
}

} // namespace KOLVO
