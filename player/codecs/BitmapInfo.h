#pragma once

#include "core/Colour.h"
#include "core/Containers.h"

#include <cstdint>

namespace KOLVO {

// A palette entry: four floats r, g, b, a.
using PaletteEntry = Colour;

// What a bitmap tells about its pixels; also the decode target of the codecs
// and the source of their encoder. A plain value, copied as a whole; it
// borrows the pixels of whoever filled it in.
struct BitmapInfo {
    uint32_t flags { 0 };
    // The first row while locked (always, for memory bitmaps).
    uint8_t* pixels { nullptr };
    float width { 0 };
    float height { 0 };
    // Bytes from one row to the next; may be negative.
    int32_t pitch { 0 };
    uint32_t format { 0 };
    Colour keyColour { 0, 0, 0, 1 };
    // For palette formats: 2^bits entries.
    BasicArray<PaletteEntry> palette;
};

// Bitmap flags.
constexpr uint32_t kBitmapMemoryOnly = 0x001;
constexpr uint32_t kBitmapReadable = 0x002;
constexpr uint32_t kBitmapWritable = 0x004;
constexpr uint32_t kBitmapOwnBuffer = 0x008;
constexpr uint32_t kBitmapColourKey = 0x400;
constexpr uint32_t kBitmapAlpha = 0x800;
constexpr uint32_t kBitmapAlphaOrARGB = 0x1000;

} // namespace KOLVO
