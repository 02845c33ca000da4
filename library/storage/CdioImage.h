#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace KOLVO {

// A disc image opened read-only through libcdio: an ISO 9660 file of
// 2048-byte sectors, or the first data track of a cue sheet (mode 1, or
// mode 2 form 1, raw or cooked). Sectors are numbered as on the disc, so a
// file system's own sector numbers address them. Owned by its volume; it
// holds the open image until destroyed, and is used under the volume's lock.
class CdioImage {
public:
    static constexpr uint32_t kSectorSize = 2048;

    // Opens the image at a native path (".iso" or ".cue"); null, with the
    // reason in problem, when it is no image libcdio can read.
    static std::unique_ptr<CdioImage> Open(const std::string& nativePath, std::string& problem);
    ~CdioImage();
    CdioImage(const CdioImage&) = delete;
    CdioImage& operator=(const CdioImage&) = delete;

    // Reads count whole sectors; false when any of them lies outside the
    // image or cannot be read.
    bool ReadSectors(uint32_t sector, uint32_t count, void* buffer) const;
    // The sector where the data track (and so its file system) begins.
    uint32_t FirstSector() const { return m_first; }
    // The first sector past the data the image holds.
    uint32_t EndSector() const { return m_end; }

private:
    CdioImage() = default;

    struct Handles;
    std::unique_ptr<Handles> m_handles;
    uint32_t m_first { 0 };
    uint32_t m_end { 0 };
};

} // namespace KOLVO
