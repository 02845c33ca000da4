/*
 * Translates between pixel format codes and channel masks through one constant table, and packs a
 * floating-point colour into a pixel. GetChannelMasks and PackColour look an entry up by its code,
 * while PixelFormatFromMasks searches the other way. Palette codes have no entry, so looking one
 * up fails: GetChannelMasks returns false and PackColour returns 0.
 */
#include "codecs/PixelFormat.h"

namespace KOLVO {

namespace {

struct FormatEntry {
    uint32_t code;
    uint32_t bits;
    ChannelMasks masks;
};

constexpr FormatEntry kFormats[] = {
    { kPixelFormatRGB565, 16, { 0xF800, 0x07E0, 0x001F, 0 } },
    { kPixelFormatRGB555, 16, { 0x7C00, 0x03E0, 0x001F, 0 } },
    { kPixelFormatARGB1555, 16, { 0x7C00, 0x03E0, 0x001F, 0x8000 } },
    { kPixelFormatRGB444, 16, { 0x0F00, 0x00F0, 0x000F, 0 } },
    { kPixelFormatARGB4444, 16, { 0x0F00, 0x00F0, 0x000F, 0xF000 } },
    { kPixelFormatRGB888, 24, { 0xFF0000, 0xFF00, 0xFF, 0 } },
    { kPixelFormatBGR888, 24, { 0xFF, 0xFF00, 0xFF0000, 0 } },
    { kPixelFormatXRGB8888, 32, { 0xFF0000, 0xFF00, 0xFF, 0 } },
    { kPixelFormatARGB8888, 32, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 } },
    { kPixelFormatRGBX8888, 32, { 0xFF000000, 0xFF0000, 0xFF00, 0 } },
    { kPixelFormatRGBA8888, 32, { 0xFF000000, 0xFF0000, 0xFF00, 0xFF } },
    { kPixelFormatXBGR8888, 32, { 0xFF, 0xFF00, 0xFF0000, 0 } },
    { kPixelFormatABGR8888, 32, { 0xFF, 0xFF00, 0xFF0000, 0xFF000000 } },
    { kPixelFormatBGRX8888, 32, { 0xFF00, 0xFF0000, 0xFF000000, 0 } },
    { kPixelFormatBGRA8888, 32, { 0xFF00, 0xFF0000, 0xFF000000, 0xFF } },
};

const FormatEntry* FindFormat(uint32_t code)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

int LowestBit(uint32_t mask)
{
    int shift = 0;
    // The test for zero ends the loop for an empty mask; 0x07E0 gives 5.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint32_t Place(float component, uint32_t mask)
{
    if (!mask)
        return 0;
    int shift = LowestBit(mask);
    uint32_t maximum = mask >> shift;
    // Clamping at both ends keeps an out-of-range component from spilling into a neighbouring
    // channel's bits.
    if (component <= 0)
        return 0;
    if (component >= 1)
        return maximum << shift;
    // Truncates rather than rounds: 0.5 in the mask 0xF800 has shift 11 and maximum 31, so 15.5
    // becomes 15 and the result is 0x7800.
    return uint32_t(component * float(maximum)) << shift;
}

} // namespace

bool GetChannelMasks(uint32_t format, ChannelMasks& masks)
{
    const FormatEntry* entry = FindFormat(format);
    if (!entry)
        return false;
    masks = entry->masks;
    return true;
}

uint32_t PixelFormatFromMasks(uint32_t bits, const ChannelMasks& masks)
{
    for (const FormatEntry& entry : kFormats) {
        // The bit count and the alpha mask both matter: RGB888 and XRGB8888 share all their masks,
        // and XRGB8888 differs from ARGB8888 only in alpha.
        if (entry.bits == bits && entry.masks.red == masks.red && entry.masks.green == masks.green
            && entry.masks.blue == masks.blue && entry.masks.alpha == masks.alpha)
            return entry.code;
    }
    return 0;
}

uint32_t PackColour(uint32_t format, const Colour& colour)
{
    const FormatEntry* entry = FindFormat(format);
    if (!entry)
        return 0;
    const ChannelMasks& masks = entry->masks;
    uint32_t pixel = Place(colour.red, masks.red) | Place(colour.green, masks.green) | Place(colour.blue, masks.blue);
    if (masks.alpha == 0x8000)
        return pixel | (colour.alpha >= 1 ? 0x8000u : 0u);
    return pixel | Place(colour.alpha, masks.alpha);
}

} // namespace KOLVO
