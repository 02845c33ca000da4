#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace KOLVO {

namespace {

using Channel = PixelLayout::Channel;

inline uint8_t* RowOf(const PixelLayout& layout, uint32_t y)
{
    return layout.data + ptrdiff_t(layout.pitch) * ptrdiff_t(y);
}

inline uint32_t ToByte(float component)
{
    if (!(component > 0))
        return 0;
    if (component >= 1)
        return 255;
    return uint32_t(component * 255.0f);
}

template<int Bytes>
inline uint32_t Load(const uint8_t* p)
{
    if constexpr (Bytes == 2)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    else if constexpr (Bytes == 3)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    else
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

template<int Bytes>
inline void Store(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    if constexpr (Bytes >= 3)
        p[2] = uint8_t(value >> 16);
    if constexpr (Bytes == 4)
        p[3] = uint8_t(value >> 24);
}

// An 8-bit channel value placed in a target pixel.
inline uint32_t Place(const PixelLayout& target, int channel, uint32_t value)
{
    return (value >> target.loss[channel]) << target.shift[channel];
}

inline uint32_t IndexAt(const uint8_t* row, uint32_t bits, uint32_t x)
{
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2:
        return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default:
        return row[x];
    }
}

inline void SetIndexAt(uint8_t* row, uint32_t bits, uint32_t x, uint32_t index)
{
    switch (bits) {
    case 1: {
        int at = 7 - int(x & 7);
        row[x >> 3] = uint8_t((row[x >> 3] & ~(1 << at)) | (index & 1) << at);
        break;
    }
    case 2: {
        int at = 6 - 2 * int(x & 3);
        row[x >> 2] = uint8_t((row[x >> 2] & ~(3 << at)) | (index & 3) << at);
        break;
    }
    case 4: {
        int at = (x & 1) ? 0 : 4;
        row[x >> 1] = uint8_t((row[x >> 1] & ~(15 << at)) | (index & 15) << at);
        break;
    }
    default:
        row[x] = uint8_t(index);
    }
}

// Index rows into index rows of the same or a wider index size.
bool ConvertIndices(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    if (target.bits < source.bits)
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = RowOf(source, y);
        uint8_t* out = RowOf(target, y);
        if (source.bits == target.bits) {
            // Whole bytes are copied; a partial last byte keeps the target's
            // pixels beyond the image.
            size_t bitCount = size_t(width) * source.bits;
            std::memcpy(out, in, bitCount / 8);
            if (uint32_t rest = bitCount % 8) {
                uint8_t keep = uint8_t(0xFF >> rest);
                out[bitCount / 8] = uint8_t((out[bitCount / 8] & keep) | (in[bitCount / 8] & ~keep));
            }
            continue;
        }
        for (uint32_t x = 0; x < width; ++x)
            SetIndexAt(out, target.bits, x, IndexAt(in, source.bits, x));
    }
    return true;
}

template<int TargetBytes>
void ApplyTable(
    const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height, const uint32_t* table)
{
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = RowOf(source, y);
        uint8_t* out = RowOf(target, y);
        if (source.bits == 8) {
            for (uint32_t x = 0; x < width; ++x, out += TargetBytes)
                Store<TargetBytes>(out, table[in[x]]);
        } else {
            for (uint32_t x = 0; x < width; ++x, out += TargetBytes)
                Store<TargetBytes>(out, table[IndexAt(in, source.bits, x)]);
        }
    }
}

// Index rows into packed pixels: every palette entry is packed once.
bool ConvertThroughPalette(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    uint32_t table[256];
    uint32_t keyRed = ToByte(source.key.red), keyGreen = ToByte(source.key.green), keyBlue = ToByte(source.key.blue);
    for (uint32_t i = 0; i < 256; ++i) {
        PaletteEntry entry { 0, 0, 0, 1 };
        if (source.palette && i < source.paletteCount)
            entry = source.palette[i];
        uint32_t r = ToByte(entry.red), g = ToByte(entry.green), b = ToByte(entry.blue);
        uint32_t pixel
            = Place(target, Channel::kRed, r) | Place(target, Channel::kGreen, g) | Place(target, Channel::kBlue, b);
        if (target.hasAlpha) {
            uint32_t a = ToByte(entry.alpha);
            if (source.hasKey && r == keyRed && g == keyGreen && b == keyBlue)
                a = 0;
            pixel |= Place(target, Channel::kAlpha, a);
        }
        table[i] = pixel;
    }
    switch (target.bits) {
    case 16:
        ApplyTable<2>(source, target, width, height, table);
        return true;
    case 24:
        ApplyTable<3>(source, target, width, height, table);
        return true;
    case 32:
        ApplyTable<4>(source, target, width, height, table);
        return true;
    }
    return false;
}

inline uint32_t ColourMask(const PixelLayout& layout)
{
    return layout.mask[Channel::kRed] | layout.mask[Channel::kGreen] | layout.mask[Channel::kBlue];
}

// The key colour in the source's own format, colour bits only.
inline uint32_t PackedKey(const PixelLayout& source)
{
    Colour colour = source.key;
    colour.alpha = 0;
    return PackColour(source.format, colour) & ColourMask(source);
}

// Identical formats: rows are copied; the key clears alpha where it matches.
bool CopyRows(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    size_t bytes = size_t(width) * (source.bits / 8);
    bool keyed = source.hasKey && target.hasAlpha;
    uint32_t colourMask = ColourMask(source), key = keyed ? PackedKey(source) : 0;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = RowOf(target, y);
        std::memcpy(out, RowOf(source, y), bytes);
        if (!keyed)
            continue;
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = out + size_t(x) * (source.bits / 8);
            uint32_t value = source.bits == 16 ? Load<2>(p) : source.bits == 24 ? Load<3>(p) : Load<4>(p);
            if ((value & colourMask) != key)
                continue;
            value &= ~target.mask[Channel::kAlpha];
            if (source.bits == 16)
                Store<2>(p, value);
            else
                Store<4>(p, value);
        }
    }
    return true;
}

// 24- and 32-bit pixels into 24- and 32-bit pixels, byte by byte.
template<int SourceBytes, int TargetBytes>
void MoveBytes(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    const int r = source.bytePosition[Channel::kRed], g = source.bytePosition[Channel::kGreen],
              b = source.bytePosition[Channel::kBlue], a = source.bytePosition[Channel::kAlpha];
    const int rs = target.shift[Channel::kRed], gs = target.shift[Channel::kGreen], bs = target.shift[Channel::kBlue],
              as = target.shift[Channel::kAlpha];
    const bool keyed = source.hasKey && target.hasAlpha;
    const uint32_t kr = ToByte(source.key.red), kg = ToByte(source.key.green), kb = ToByte(source.key.blue);
    const bool carryAlpha = source.hasAlpha;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = RowOf(source, y);
        uint8_t* out = RowOf(target, y);
        if (!target.hasAlpha) {
            for (uint32_t x = 0; x < width; ++x, in += SourceBytes, out += TargetBytes)
                Store<TargetBytes>(out, uint32_t(in[r]) << rs | uint32_t(in[g]) << gs | uint32_t(in[b]) << bs);
            continue;
        }
        for (uint32_t x = 0; x < width; ++x, in += SourceBytes, out += TargetBytes) {
            uint32_t red = in[r], green = in[g], blue = in[b];
            uint32_t alpha = carryAlpha ? in[a] : 255;
            if (keyed && red == kr && green == kg && blue == kb)
                alpha = 0;
            Store<TargetBytes>(out, red << rs | green << gs | blue << bs | alpha << as);
        }
    }
}

bool ConvertBytes(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    if (source.bits == 24 && target.bits == 24)
        MoveBytes<3, 3>(source, target, width, height);
    else if (source.bits == 24)
        MoveBytes<3, 4>(source, target, width, height);
    else if (target.bits == 24)
        MoveBytes<4, 3>(source, target, width, height);
    else
        MoveBytes<4, 4>(source, target, width, height);
    return true;
}

struct ChannelErrors {
    int16_t red;
    int16_t green;
    int16_t blue;
    int16_t unused;
};

// 24- and 32-bit pixels into 16-bit pixels with error diffusion: rows are
// scanned alternately left to right and right to left, and each pixel gathers
// the low bits its neighbours dropped with the weights 7, 3, 5 and 1.
template<int SourceBytes>
void Diffuse(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    const int r = source.bytePosition[Channel::kRed], g = source.bytePosition[Channel::kGreen],
              b = source.bytePosition[Channel::kBlue], a = source.bytePosition[Channel::kAlpha];
    const int rl = target.loss[Channel::kRed], gl = target.loss[Channel::kGreen], bl = target.loss[Channel::kBlue];
    const int rs = target.shift[Channel::kRed], gs = target.shift[Channel::kGreen], bs = target.shift[Channel::kBlue];
    const int rm = (1 << rl) - 1, gm = (1 << gl) - 1, bm = (1 << bl) - 1;
    const bool keyed = source.hasKey;
    const int kr = int(ToByte(source.key.red)), kg = int(ToByte(source.key.green)), kb = int(ToByte(source.key.blue));
    const bool alphaTarget = target.hasAlpha, carryAlpha = source.hasAlpha;
    const uint32_t opaque = alphaTarget ? Place(target, Channel::kAlpha, 255) : 0;

    // One spare entry at each end reads as no error.
    std::vector<ChannelErrors> rows(2 * (size_t(width) + 2), ChannelErrors { 0, 0, 0, 0 });
    ChannelErrors* previous = rows.data() + 1;
    ChannelErrors* current = rows.data() + width + 3;

    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = RowOf(source, y);
        uint8_t* out = RowOf(target, y);
        const bool forward = (y & 1) == 0;
        const ptrdiff_t step = forward ? 1 : -1;
        ptrdiff_t x = forward ? 0 : ptrdiff_t(width) - 1;
        for (uint32_t n = 0; n < width; ++n, x += step) {
            const uint8_t* p = in + x * SourceBytes;
            int red = p[r], green = p[g], blue = p[b];
            const ChannelErrors& before = current[x - step];
            const ChannelErrors& aboveBefore = previous[x - step];
            const ChannelErrors& above = previous[x];
            const ChannelErrors& aboveAfter = previous[x + step];
            ChannelErrors& mine = current[x];
            uint32_t pixel;
            if (keyed && red == kr && green == kg && blue == kb) {
                pixel = uint32_t(red >> rl) << rs | uint32_t(green >> gl) << gs | uint32_t(blue >> bl) << bs;
                mine = ChannelErrors { 0, 0, 0, 0 };
                Store<2>(out + x * 2, pixel);
                continue;
            }
            red += (7 * before.red + 3 * aboveBefore.red + 5 * above.red + aboveAfter.red + 8) >> 4;
            green += (7 * before.green + 3 * aboveBefore.green + 5 * above.green + aboveAfter.green + 8) >> 4;
            blue += (7 * before.blue + 3 * aboveBefore.blue + 5 * above.blue + aboveAfter.blue + 8) >> 4;
            red = red > 254 ? 255 : red;
            green = green > 254 ? 255 : green;
            blue = blue > 254 ? 255 : blue;
            mine.red = int16_t(red & rm);
            mine.green = int16_t(green & gm);
            mine.blue = int16_t(blue & bm);
            pixel = uint32_t(red >> rl) << rs | uint32_t(green >> gl) << gs | uint32_t(blue >> bl) << bs;
            if (alphaTarget)
                pixel |= carryAlpha ? Place(target, Channel::kAlpha, p[a]) : opaque;
            Store<2>(out + x * 2, pixel);
        }
        std::swap(previous, current);
    }
}

// Any packed pixel into any packed pixel, channel by channel.
template<int SourceBytes, int TargetBytes>
void ConvertChannels(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    const bool keyed = source.hasKey && target.hasAlpha;
    const uint32_t colourMask = ColourMask(source), key = keyed ? PackedKey(source) : 0;
    const uint32_t opaque = target.hasAlpha ? Place(target, Channel::kAlpha, 255) : 0;
    const bool carryAlpha = source.hasAlpha && target.hasAlpha;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = RowOf(source, y);
        uint8_t* out = RowOf(target, y);
        for (uint32_t x = 0; x < width; ++x, in += SourceBytes, out += TargetBytes) {
            uint32_t value = Load<SourceBytes>(in);
            uint32_t pixel = 0;
            for (int c = Channel::kRed; c <= Channel::kBlue; ++c) {
                uint32_t part = (value & source.mask[c]) >> source.shift[c];
                pixel |= Place(target, c, source.expansion[c][part]);
            }
            if (carryAlpha) {
                uint32_t part = (value & source.mask[Channel::kAlpha]) >> source.shift[Channel::kAlpha];
                pixel |= Place(target, Channel::kAlpha, source.expansion[Channel::kAlpha][part]);
            } else {
                pixel |= opaque;
            }
            if (keyed && (value & colourMask) == key)
                pixel &= ~target.mask[Channel::kAlpha];
            Store<TargetBytes>(out, pixel);
        }
    }
}

template<int SourceBytes>
bool ConvertChannelsTo(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    switch (target.bits) {
    case 16:
        ConvertChannels<SourceBytes, 2>(source, target, width, height);
        return true;
    case 24:
        ConvertChannels<SourceBytes, 3>(source, target, width, height);
        return true;
    case 32:
        ConvertChannels<SourceBytes, 4>(source, target, width, height);
        return true;
    }
    return false;
}

bool IsPacked(const PixelLayout& layout)
{
    return !IsPaletteFormat(layout.format) && (layout.bits == 16 || layout.bits == 24 || layout.bits == 32);
}

} // namespace

bool ConvertPixels(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    if (!source.data || !target.data || source.format == 0 || target.format == 0)
        return false;
    if (width == 0 || height == 0)
        return true;
    if (IsPaletteFormat(source.format)) {
        if (IsPaletteFormat(target.format))
            return ConvertIndices(source, target, width, height);
        if (!IsPacked(target))
            return false;
        return ConvertThroughPalette(source, target, width, height);
    }
    if (!IsPacked(source) || !IsPacked(target))
        return false;
    if (source.format == target.format)
        return CopyRows(source, target, width, height);
    if (source.bits >= 24 && target.bits >= 24)
        return ConvertBytes(source, target, width, height);
    if (source.bits >= 24) {
        if (source.bits == 24)
            Diffuse<3>(source, target, width, height);
        else
            Diffuse<4>(source, target, width, height);
        return true;
    }
    return ConvertChannelsTo<2>(source, target, width, height);
}

} // namespace KOLVO
