/*
 * Fills, copies and blends rectangles row by row through a table of row functions. The public
 * operations check formats and rects first and draw nothing when a check fails; CopyRows and
 * BlendRows then take a direct loop for equal sizes, or a stretched one that looks up source
 * columns prepared once per blit. The table is shared by the whole program, while the stretch
 * buffers belong to each thread.
 */
#include "render/SoftwareBlitter.h"

#include "codecs/PixelFormat.h"
#include "render/BlitRows.h"

#include <cstring>
#include <vector>

namespace KOLVO {

namespace {

// The first call picks the fastest table. It is returned by reference so that UsePath can put
// another in its place.
const BlitRows*& ActiveRows()
{
    static const BlitRows* rows = BlitRowsFor(FastestSimdPath());
    return rows;
}

// Right and bottom are exclusive: in a buffer 100 wide a right edge of 100 passes and 101 fails. A
// rect partly outside is refused whole, not clipped.
bool Inside(const BitmapInfo& info, const IntRect& r)
{
    return info.pixels && !r.IsEmpty() && r.left >= 0 && r.top >= 0 && float(r.right) <= info.width
        && float(r.bottom) <= info.height;
}

template<class P>
P* Row(const BitmapInfo& info, int32_t y)
{
    // The pitch counts bytes, so the offset is added before the cast; the product is 64-bit so
    // that it cannot overflow 32 bits.
    return reinterpret_cast<P*>(info.pixels + int64_t(y) * info.pitch);
}

// Nearest-neighbour steps: destination pixel i of n takes source pixel
// floor((i + 0.5) * m / n) of m.
int32_t Step(int32_t from, int32_t m, int32_t n, int32_t i)
{
    // Doubling numerator and denominator keeps the half in whole numbers. Shrinking 4 pixels to 2
    // takes columns 1 and 3; stretching 2 to 4 takes 0, 0, 1, 1. For i below n the result stays
    // below from + m, so a checked source rect is never left.
    return from + int32_t((int64_t(2 * i + 1) * m) / (int64_t(2) * n));
}

// Buffers a stretched blit reuses from one call to the next, so that a frame
// allocates nothing once they have grown: the source columns of the
// destination pixels, and one source row gathered at those columns.
struct StretchScratch {
    std::vector<int32_t> columns;
    std::vector<uint32_t> row;

    const int32_t* Columns(int32_t from, int32_t m, int32_t n)
    {
        // The buffer only grows, so entries past n may be left from a wider blit; callers read
        // just the first n.
        if (columns.size() < size_t(n))
            columns.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i)
            columns[size_t(i)] = Step(from, m, n, i);
        return columns.data();
    }

    template<class P>
    P* Row(int32_t n)
    {
        // Bytes round up to whole 32-bit words: 5 pixels of 16 bits are 10 bytes and need 3 words.
        size_t words = (size_t(n) * sizeof(P) + 3) / 4;
        if (row.size() < words)
            row.resize(words);
        return reinterpret_cast<P*>(row.data());
    }
};

StretchScratch& Scratch()
{
    thread_local StretchScratch scratch;
    return scratch;
}

template<class P>
void Gather(P* out, const P* in, const int32_t* columns, int32_t count)
{
    for (int32_t x = 0; x < count; ++x)
        out[x] = in[columns[x]];
}

template<class P>
void CopyRows(const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src,
    const uint32_t* key, uint32_t mask)
{
    const BlitRows& rows = *ActiveRows();
    int32_t width = dest.Width(), height = dest.Height();
    // The key is cut to the colour bits given to the row function as its mask: 0xFF00FF00 under
    // the mask 0x00FFFFFF becomes 0x0000FF00.
    auto keyed = P(key ? *key & mask : 0);
    auto keyRow = [&rows](P* out, const P* in, int32_t count, P pixel, P colours) {
        if constexpr (sizeof(P) == 2)
            rows.key16(out, in, count, pixel, colours);
        else
            rows.key32(out, in, count, pixel, colours);
    };
    if (width == src.Width() && height == src.Height()) {
        for (int32_t y = 0; y < height; ++y) {
            P* out = Row<P>(target, dest.top + y) + dest.left;
            const P* in = Row<P>(source, src.top + y) + src.left;
            // memcpy needs rows that do not overlap, so an unkeyed copy within one bitmap must use
            // separate areas.
            if (key)
                keyRow(out, in, width, keyed, P(mask));
            else
                std::memcpy(out, in, size_t(width) * sizeof(P));
        }
        return;
    }
    StretchScratch& scratch = Scratch();
    const int32_t* columns = scratch.Columns(src.left, src.Width(), width);
    // The keyed row function reads neighbouring source pixels, so a stretched row is gathered here
    // first. Without a key the pixels go straight into the target.
    P* gathered = key ? scratch.Row<P>(width) : nullptr;
    for (int32_t y = 0; y < height; ++y) {
        P* out = Row<P>(target, dest.top + y) + dest.left;
        // The left edge is not added here, because the column table already contains it.
        const P* in = Row<P>(source, Step(src.top, src.Height(), height, y));
        if (key) {
            Gather(gathered, in, columns, width);
            keyRow(out, gathered, width, keyed, P(mask));
        } else {
            Gather(out, in, columns, width);
        }
    }
}

template<class P>
void BlendRows(const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src)
{
    const BlitRows& rows = *ActiveRows();
    int32_t width = dest.Width(), height = dest.Height();
    auto blendRow = [&rows](P* out, const uint32_t* in, int32_t count) {
        if constexpr (sizeof(P) == 2)
            rows.blend16(out, in, count);
        else
            rows.blend32(out, in, count);
    };
    if (width == src.Width() && height == src.Height()) {
        for (int32_t y = 0; y < height; ++y)
            blendRow(Row<P>(target, dest.top + y) + dest.left, Row<uint32_t>(source, src.top + y) + src.left, width);
        return;
    }
    StretchScratch& scratch = Scratch();
    const int32_t* columns = scratch.Columns(src.left, src.Width(), width);
    uint32_t* gathered = scratch.Row<uint32_t>(width);
    for (int32_t y = 0; y < height; ++y) {
        Gather(gathered, Row<uint32_t>(source, Step(src.top, src.Height(), height, y)), columns, width);
        blendRow(Row<P>(target, dest.top + y) + dest.left, gathered, width);
    }
}

} // namespace

bool SoftwareBlitter::UsePath(SimdPath path)
{
    const BlitRows* rows = BlitRowsFor(path);
    if (!rows)
        return false;
    // A path that is not available has returned by now, leaving the table in use unchanged.
    ActiveRows() = rows;
    return true;
}

bool SoftwareBlitter::CanDrawInto(uint32_t format)
{
    uint32_t bits = BitsPerPixel(format);
    return !IsPaletteFormat(format) && (bits == 16 || bits == 32);
}

uint32_t SoftwareBlitter::ColourMask(uint32_t format)
{
    ChannelMasks masks;
    // Without channel masks all bits of the pixel count, such as 0xFFFF for 16 bits. 32 bits are
    // handled apart, since shifting a 32-bit 1 by 32 is undefined.
    if (!GetChannelMasks(format, masks))
        return BitsPerPixel(format) >= 32 ? 0xFFFFFFFFu : (1u << BitsPerPixel(format)) - 1;
    return masks.red | masks.green | masks.blue;
}

bool SoftwareBlitter::Fill(const BitmapInfo& target, const IntRect& rect, uint32_t pixel)
{
    if (!CanDrawInto(target.format) || !Inside(target, rect))
        return false;
    const BlitRows& rows = *ActiveRows();
    int32_t width = rect.Width();
    if (BitsPerPixel(target.format) == 16) {
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            rows.fill16(Row<uint16_t>(target, y) + rect.left, width, uint16_t(pixel));
    } else {
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            rows.fill32(Row<uint32_t>(target, y) + rect.left, width, pixel);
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
    // CanDrawInto admits more 16- and 32-bit formats than the blend rows serve; any target but
    // these two is refused.
    if (target.format == kPixelFormatRGB565)
        BlendRows<uint16_t>(target, dest, source, src);
    else if (target.format == kPixelFormatXRGB8888)
        BlendRows<uint32_t>(target, dest, source, src);
    else
        return false;
    return true;
}

} // namespace KOLVO
