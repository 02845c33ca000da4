/*
 * Paints a glyph's coverage image in one colour onto a locked picture of 16, 24 or 32 bits a
 * pixel. LayoutOf turns the pixel format into byte count, shifts and channel maxima, and
 * BlendCoverage clips the image, scales the colour to those maxima and mixes each covered pixel
 * channel by channel. Bits outside the three colour channels are written back unchanged.
 */
#include "render/GlyphBlend.h"

#include "codecs/PixelFormat.h"

#include <algorithm>
#include <cstring>

namespace KOLVO {

namespace {

struct ChannelLayout {
    uint32_t bytes { 0 };
    // Shift and maximum of red, green and blue.
    uint32_t shift[3] {};
    uint32_t max[3] {};
};

// False for formats without a layout here, which makes BlendCoverage return without drawing.
bool LayoutOf(uint32_t format, ChannelLayout& out)
{
    auto set = [&out](uint32_t bytes, uint32_t rs, uint32_t gs, uint32_t bs, uint32_t rm, uint32_t gm, uint32_t bm) {
        out = { bytes, { rs, gs, bs }, { rm, gm, bm } };
        return true;
    };
    switch (format) {
    case kPixelFormatXRGB8888:
    case kPixelFormatARGB8888:
        return set(4, 16, 8, 0, 255, 255, 255);
    case kPixelFormatRGBX8888:
    case kPixelFormatRGBA8888:
        return set(4, 24, 16, 8, 255, 255, 255);
    case kPixelFormatXBGR8888:
    case kPixelFormatABGR8888:
        return set(4, 0, 8, 16, 255, 255, 255);
    case kPixelFormatBGRX8888:
    case kPixelFormatBGRA8888:
        return set(4, 8, 16, 24, 255, 255, 255);
    case kPixelFormatRGB888:
        return set(3, 16, 8, 0, 255, 255, 255);
    case kPixelFormatBGR888:
        return set(3, 0, 8, 16, 255, 255, 255);
    case kPixelFormatRGB565:
        return set(2, 11, 5, 0, 31, 63, 31);
    case kPixelFormatRGB555:
    case kPixelFormatARGB1555:
        return set(2, 10, 5, 0, 31, 31, 31);
    case kPixelFormatRGB444:
    case kPixelFormatARGB4444:
        return set(2, 8, 4, 0, 15, 15, 15);
    default:
        return false;
    }
}

// The sum equals under * (255 - alpha) + over * alpha, so it is not negative even when over is the
// smaller, and adding 127 rounds to nearest. With under 100, over 200 and alpha 128 it is 38300,
// giving 150.
inline uint32_t Mix(uint32_t under, uint32_t over, uint32_t alpha)
{
    // Rounded under + (over - under) * alpha / 255 in integers.
    int32_t value = int32_t(under) * 255 + (int32_t(over) - int32_t(under)) * int32_t(alpha);
    return uint32_t((value + 127) / 255);
}

} // namespace

void BlendCoverage(const BitmapInfo& target, const CoverageImage& coverage, int32_t x, int32_t y,
    const uint8_t colour[3], const IntRect& clip)
{
    ChannelLayout layout;
    if (!target.pixels || !coverage.rows || !LayoutOf(target.format, layout))
        return;
    // The drawn area is the overlap of the image and the clip. The target's own size is not
    // checked, so a clip reaching outside it would write out of bounds.
    int32_t left = std::max(x, clip.left);
    int32_t top = std::max(y, clip.top);
    int32_t right = std::min(x + coverage.width, clip.right);
    int32_t bottom = std::min(y + coverage.height, clip.bottom);
    if (left >= right || top >= bottom)
        return;
    // The colour in each channel's own range.
    uint32_t source[3];
    // Rounded to nearest: 128 in a 5-bit channel is (128 * 31 + 127) / 255 = 16.
    for (int c = 0; c < 3; ++c)
        source[c] = (uint32_t(colour[c]) * layout.max[c] + 127) / 255;
    for (int32_t row = top; row < bottom; ++row) {
        // Starts at the first visible byte of the image, skipping what the clip cuts off above and
        // to the left.
        const uint8_t* cover = coverage.rows + int64_t(row - y) * coverage.pitch + (left - x);
        uint8_t* pixel = target.pixels + int64_t(row) * target.pitch + int64_t(left) * layout.bytes;
        for (int32_t column = left; column < right; ++column, ++cover, pixel += layout.bytes) {
            uint32_t alpha = *cover;
            if (!alpha)
                continue;
            // Fast path for 32-bit pixels, read and written whole; memcpy makes no demand on the
            // alignment of the pixel.
            if (layout.bytes == 4 && layout.max[1] == 255) {
                uint32_t value;
                std::memcpy(&value, pixel, 4);
                uint32_t mixed = value;
                for (int c = 0; c < 3; ++c) {
                    uint32_t under = (value >> layout.shift[c]) & 255;
                    uint32_t over = alpha == 255 ? source[c] : Mix(under, source[c], alpha);
                    mixed = (mixed & ~(255u << layout.shift[c])) | (over << layout.shift[c]);
                }
                std::memcpy(pixel, &mixed, 4);
                continue;
            }
            // Smaller pixels are put together byte by byte, lowest first, so a 3-byte pixel is
            // changed without touching its neighbour.
            uint32_t value = 0;
            for (uint32_t b = 0; b < layout.bytes; ++b)
                value |= uint32_t(pixel[b]) << (8 * b);
            uint32_t mixed = value;
            for (int c = 0; c < 3; ++c) {
                uint32_t under = (value >> layout.shift[c]) & layout.max[c];
                uint32_t over = alpha == 255 ? source[c] : Mix(under, source[c], alpha);
                mixed = (mixed & ~(layout.max[c] << layout.shift[c])) | (over << layout.shift[c]);
            }
            for (uint32_t b = 0; b < layout.bytes; ++b)
                pixel[b] = uint8_t(mixed >> (8 * b));
        }
    }
}

} // namespace KOLVO
