/*
 * Fills in a PixelLayout from a format code, with ready shifts, masks and expansion tables;
 * Describe resets the whole object, so SetPalette and SetKey must come after it.
 */
#include "codecs/PixelLayout.h"

#include "codecs/PixelFormat.h"

#include <bit>

namespace KOLVO {

bool PixelLayout::Describe(uint32_t code, uint8_t* rows, int32_t rowPitch)
{
    *this = PixelLayout();
    format = code;
    data = rows;
    pitch = rowPitch;
    bits = BitsPerPixel(code);
    // Palette codes have no channel masks; one is accepted only if no bits are set besides the
    // flag and the depth.
    if (IsPaletteFormat(code))
        return code == (kPixelFormatPalette | bits) && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
    ChannelMasks masks;
    if (!GetChannelMasks(code, masks))
        return false;
    mask[kRed] = masks.red;
    mask[kGreen] = masks.green;
    mask[kBlue] = masks.blue;
    mask[kAlpha] = masks.alpha;
    hasAlpha = masks.alpha != 0;
    for (int c = 0; c < 4; ++c) {
        if (!mask[c]) {
            loss[c] = 31;
            continue;
        }
        shift[c] = uint8_t(std::countr_zero(mask[c]));
        int width = std::popcount(mask[c]);
        loss[c] = uint8_t(8 - width);
        bytePosition[c] = uint8_t(shift[c] / 8);
        uint32_t maximum = (1u << width) - 1;
        // A 5-bit channel has maximum 31, so the value 16 expands to 4080 / 31, truncated to 131.
        for (uint32_t value = 0; value <= maximum && value < 256; ++value)
            expansion[c][value] = uint8_t(value * 255 / maximum);
    }
    return true;
}

void PixelLayout::SetPalette(const BasicArray<PaletteEntry>& entries)
{
    palette = entries.data();
    paletteCount = uint32_t(entries.size());
}

void PixelLayout::SetKey(const Colour* colour)
{
    hasKey = colour != nullptr;
    if (colour)
        key = *colour;
}

} // namespace KOLVO
