#include "render/SoftwareBlitter.h"

#include "codecs/PixelFormat.h"

#include <cstring>
#include <vector>

namespace KOLVO {

namespace {

bool Inside(const BitmapInfo& info, const IntRect& r)
{
    return info.pixels && !r.IsEmpty() && r.left >= 0 && r.top >= 0 && float(r.right) <= info.width
        && float(r.bottom) <= info.height;
}

template<class P>
P* Row(const BitmapInfo& info, int32_t y)
{
    return reinterpret_cast<P*>(info.pixels + int64_t(y) * info.pitch);
}

// Nearest-neighbour steps: destination pixel i of n takes source pixel
// floor((i + 0.5) * m / n) of m.
std::vector<int32_t> Steps(int32_t from, int32_t m, int32_t n)
{
    std::vector<int32_t> steps(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        steps[size_t(i)] = from + int32_t((int64_t(2 * i + 1) * m) / (int64_t(2) * n));
    return steps;
}

template<class P>
void CopyRows(const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src,
    const uint32_t* key, uint32_t mask)
{
    int32_t width = dest.Width(), height = dest.Height();
    bool stretch = width != src.Width() || height != src.Height();
    if (!stretch && !key) {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(Row<P>(target, dest.top + y) + dest.left, Row<P>(source, src.top + y) + src.left,
                size_t(width) * sizeof(P));
        return;
    }
    if (!stretch) {
        auto keyed = P(*key & mask);
        for (int32_t y = 0; y < height; ++y) {
            P* out = Row<P>(target, dest.top + y) + dest.left;
            const P* in = Row<P>(source, src.top + y) + src.left;
            for (int32_t x = 0; x < width; ++x)
                if (P(in[x] & mask) != keyed)
                    out[x] = in[x];
        }
        return;
    }
    std::vector<int32_t> columns = Steps(src.left, src.Width(), width);
    std::vector<int32_t> rows = Steps(src.top, src.Height(), height);
    for (int32_t y = 0; y < height; ++y) {
        P* out = Row<P>(target, dest.top + y) + dest.left;
        const P* in = Row<P>(source, rows[size_t(y)]);
        if (key) {
            auto keyed = P(*key & mask);
            for (int32_t x = 0; x < width; ++x) {
                P pixel = in[columns[size_t(x)]];
                if (P(pixel & mask) != keyed)
                    out[x] = pixel;
            }
        } else {
            for (int32_t x = 0; x < width; ++x)
                out[x] = in[columns[size_t(x)]];
        }
    }
}

// dst * (255 - a) / 255, rounded.
inline uint32_t Scale(uint32_t value, uint32_t inverse)
{
    uint32_t product = value * inverse + 128;
    return (product + (product >> 8)) >> 8;
}

inline uint32_t Saturate(uint32_t value)
{
    return value > 255 ? 255 : value;
}

struct Expand565 {
    uint8_t five[32];
    uint8_t six[64];
    Expand565()
    {
        for (uint32_t v = 0; v < 32; ++v)
            five[v] = uint8_t(v * 255 / 31);
        for (uint32_t v = 0; v < 64; ++v)
            six[v] = uint8_t(v * 255 / 63);
    }
};

const Expand565& Expansion()
{
    static const Expand565 table;
    return table;
}

inline uint32_t Over32(uint32_t s, uint32_t d)
{
    uint32_t a = s >> 24;
    if (a == 255)
        return s & 0xFFFFFF;
    uint32_t inverse = 255 - a;
    uint32_t r = Saturate(((s >> 16) & 0xFF) + Scale((d >> 16) & 0xFF, inverse));
    uint32_t g = Saturate(((s >> 8) & 0xFF) + Scale((d >> 8) & 0xFF, inverse));
    uint32_t b = Saturate((s & 0xFF) + Scale(d & 0xFF, inverse));
    return r << 16 | g << 8 | b;
}

inline uint16_t Over16(uint32_t s, uint16_t d, const Expand565& e)
{
    uint32_t a = s >> 24;
    uint32_t inverse = 255 - a;
    uint32_t r = Saturate(((s >> 16) & 0xFF) + Scale(e.five[d >> 11], inverse));
    uint32_t g = Saturate(((s >> 8) & 0xFF) + Scale(e.six[(d >> 5) & 0x3F], inverse));
    uint32_t b = Saturate((s & 0xFF) + Scale(e.five[d & 0x1F], inverse));
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

template<class P, class F>
void BlendRows(const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src, F&& over)
{
    int32_t width = dest.Width(), height = dest.Height();
    bool stretch = width != src.Width() || height != src.Height();
    std::vector<int32_t> columns, rows;
    if (stretch) {
        columns = Steps(src.left, src.Width(), width);
        rows = Steps(src.top, src.Height(), height);
    }
    for (int32_t y = 0; y < height; ++y) {
        P* out = Row<P>(target, dest.top + y) + dest.left;
        const uint32_t* in = Row<uint32_t>(source, stretch ? rows[size_t(y)] : src.top + y);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t pixel = in[stretch ? columns[size_t(x)] : src.left + x];
            if ((pixel >> 24) == 0 && (pixel & 0xFFFFFF) == 0)
                continue;
            out[x] = over(pixel, out[x]);
        }
    }
}

} // namespace

bool SoftwareBlitter::CanDrawInto(uint32_t format)
{
    uint32_t bits = BitsPerPixel(format);
    return !IsPaletteFormat(format) && (bits == 16 || bits == 32);
}

uint32_t SoftwareBlitter::ColourMask(uint32_t format)
{
    ChannelMasks masks;
    if (!GetChannelMasks(format, masks))
        return BitsPerPixel(format) >= 32 ? 0xFFFFFFFFu : (1u << BitsPerPixel(format)) - 1;
    return masks.red | masks.green | masks.blue;
}

bool SoftwareBlitter::Fill(const BitmapInfo& target, const IntRect& rect, uint32_t pixel)
{
    if (!CanDrawInto(target.format) || !Inside(target, rect))
        return false;
    int32_t width = rect.Width();
    if (BitsPerPixel(target.format) == 16) {
        auto value = uint16_t(pixel);
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            uint16_t* out = Row<uint16_t>(target, y) + rect.left;
            for (int32_t x = 0; x < width; ++x)
                out[x] = value;
        }
    } else {
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            uint32_t* out = Row<uint32_t>(target, y) + rect.left;
            for (int32_t x = 0; x < width; ++x)
                out[x] = pixel;
        }
    }
    return true;
}

bool SoftwareBlitter::Copy(
    const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src, const uint32_t* key)
{
    if (!CanDrawInto(target.format) || source.format != target.format || !Inside(target, dest) || !Inside(source, src))
        return false;
    uint32_t mask = ColourMask(target.format);
    if (BitsPerPixel(target.format) == 16)
        CopyRows<uint16_t>(target, dest, source, src, key, mask);
    else
        CopyRows<uint32_t>(target, dest, source, src, key, mask);
    return true;
}

bool SoftwareBlitter::Blend(const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src)
{
    if (!CanDrawInto(target.format) || source.format != kPixelFormatARGB8888 || !Inside(target, dest)
        || !Inside(source, src))
        return false;
    if (target.format == kPixelFormatRGB565) {
        const Expand565& e = Expansion();
        BlendRows<uint16_t>(target, dest, source, src, [&e](uint32_t s, uint16_t d) { return Over16(s, d, e); });
    } else if (target.format == kPixelFormatXRGB8888) {
        BlendRows<uint32_t>(target, dest, source, src, [](uint32_t s, uint32_t d) { return Over32(s, d); });
    } else {
        return false;
    }
    return true;
}

} // namespace KOLVO
