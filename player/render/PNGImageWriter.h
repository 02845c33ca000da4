#pragma once

#include "codecs/BitmapInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO {

// Writes pictures as 8-bit RGB PNG files (screenshots). Holds nothing.
class PNGImageWriter {
public:
    // Rows of RGB bytes, width × 3 bytes each.
    static bool Write(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);
    // A 16- or 32-bit picture (RGB565 or XRGB8888).
    static bool Write(const std::string& path, const BitmapInfo& picture);
    // The picture as rows of RGB bytes; empty for other formats.
    static std::vector<uint8_t> ToRGB(const BitmapInfo& picture);
};

} // namespace KOLVO
