#pragma once

#include "core/Colour.h"

#include <cstdint>

namespace KOLVO {

// Pixel format codes shared by surfaces, bitmaps and codecs: the low byte is
// the bits per pixel, bit 30 an alpha channel, bit 31 a palette index, bits
// 8-10 the channel order.
constexpr uint32_t kPixelFormatAlpha = 0x40000000;
constexpr uint32_t kPixelFormatPalette = 0x80000000;

constexpr uint32_t kPixelFormatIndex1 = 0x80000001;
constexpr uint32_t kPixelFormatIndex2 = 0x80000002;
constexpr uint32_t kPixelFormatIndex4 = 0x80000004;
constexpr uint32_t kPixelFormatIndex8 = 0x80000008;
constexpr uint32_t kPixelFormatRGB565 = 0x10;
constexpr uint32_t kPixelFormatRGB555 = 0x110;
constexpr uint32_t kPixelFormatARGB1555 = 0x40000210;
constexpr uint32_t kPixelFormatRGB444 = 0x310;
constexpr uint32_t kPixelFormatARGB4444 = 0x40000410;
constexpr uint32_t kPixelFormatRGB888 = 0x18;
constexpr uint32_t kPixelFormatBGR888 = 0x118;
constexpr uint32_t kPixelFormatXRGB8888 = 0x20;
constexpr uint32_t kPixelFormatARGB8888 = 0x40000120;
constexpr uint32_t kPixelFormatRGBX8888 = 0x220;
constexpr uint32_t kPixelFormatRGBA8888 = 0x40000320;
constexpr uint32_t kPixelFormatXBGR8888 = 0x420;
constexpr uint32_t kPixelFormatABGR8888 = 0x40000520;
constexpr uint32_t kPixelFormatBGRX8888 = 0x620;
constexpr uint32_t kPixelFormatBGRA8888 = 0x40000720;

constexpr uint32_t BitsPerPixel(uint32_t format)
{
    return format & 0xFF;
}
constexpr bool HasAlphaChannel(uint32_t format)
{
    return (format & kPixelFormatAlpha) != 0;
}
constexpr bool IsPaletteFormat(uint32_t format)
{
    return (format & kPixelFormatPalette) != 0;
}

struct ChannelMasks {
    uint32_t red { 0 };
    uint32_t green { 0 };
    uint32_t blue { 0 };
    uint32_t alpha { 0 };
};

// The channel masks of a recognised code; false for 0 and palette formats.
bool GetChannelMasks(uint32_t format, ChannelMasks& masks);
// The code of a bit count and masks, or 0 when not recognised.
uint32_t PixelFormatFromMasks(uint32_t bits, const ChannelMasks& masks);
// Packs a colour: each component times the channel's maximum, truncated. The
// ARGB 1555 alpha bit is set only for alpha 1; code 0 packs to 0.
uint32_t PackColour(uint32_t format, const Colour& colour);

} // namespace KOLVO
