/*
 * Converts a rectangle of pixels from one memory layout to another: palette indices to indices or
 * packed pixels, and packed pixels of 16, 24 or 32 bits to one another. ConvertPixels picks the
 * instruction set and hands over to Convert, which checks the layouts and chooses one loop family
 * from the two formats. The layout descriptors supply the masks, shifts, losses, byte positions
 * and expansion tables that the loops run on. A source colour key ends up as zero alpha where the
 * target can hold alpha. State that outlives a call is the chosen instruction set and, for error
 * diffusion, the DiffusionState a caller passes in.
 */
#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"
#include "core/SimdPath.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace KOLVO {

namespace {

using Channel = PixelLayout::Channel;

inline uint8_t* RowOf(const PixelLayout& layout, uint32_t y)
{
    // Both factors are widened before the multiplication, so on a 64-bit platform the row offset
    // is not worked out in 32 bits.
    return layout.data + ptrdiff_t(layout.pitch) * ptrdiff_t(y);
}

inline uint32_t ToByte(float component)
{
    // Written as a negated comparison so that NaN lands here too and gives 0; converting NaN or a
    // negative float to an unsigned integer would be undefined.
    if (!(component > 0))
        return 0;
    if (component >= 1)
        return 255;
    // The fraction is cut off, not rounded: 0.5 gives 127. Keys and palette entries both go
    // through here, so equal floats give equal bytes.
    return uint32_t(component * 255.0f);
}

template<int Bytes>
inline uint32_t Load(const uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little && (Bytes == 2 || Bytes == 4)) {
        // One load where the machine's byte order is the pixels' own.
        std::conditional_t<Bytes == 2, uint16_t, uint32_t> value;
        // Copying through memcpy lets p have any alignment, which a cast pointer would not allow.
        std::memcpy(&value, p, Bytes);
        return value;
    } else if constexpr (Bytes == 2)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    else if constexpr (Bytes == 3)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    else
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

template<int Bytes>
inline void Store(uint8_t* p, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::little && (Bytes == 2 || Bytes == 4)) {
        std::conditional_t<Bytes == 2, uint16_t, uint32_t> narrow = decltype(narrow)(value);
        std::memcpy(p, &narrow, Bytes);
        return;
    }
    // The lowest byte goes first in memory, so bits 8n to 8n+7 of a pixel word are byte n.
    // Three-byte pixels are written without touching the byte after them, which belongs to the
    // next pixel or lies past the row.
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
    // The low bits are dropped first, then the rest is moved into position. With loss 3 and shift
    // 11, 255 becomes 31 and then 0xF800.
    return (value >> target.loss[channel]) << target.shift[channel];
}

// The leftmost pixel sits in the highest bits of its byte. For 2-bit indices, x = 5 reads byte 1
// shifted right by 4, which is the second pair from the top.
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

// Mirror of IndexAt. Below 8 bits it reads the byte, replaces one field and writes it back, so the
// neighbouring pixels survive; the index is cut to the field's width so that it can't spill into
// them.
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
    // A narrower target could not hold every index, so it is refused before anything is written.
    // Index values pass through unchanged, and neither the palettes nor the key is consulted.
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
            // Ten 1-bit pixels make one whole byte and a rest of 2: keep is 0x3F, so the top two
            // bits come from the source and the lower six stay as they were in the target.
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
    // The table needs all 256 entries, because an 8-bit index can have any byte value and is not
    // checked here. Source rows of 8 bits have their own loop, which spares them the switch in
    // IndexAt for each pixel.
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
        // Indices past the end of the palette, or all of them when there is no palette, keep this
        // default entry. That is what lets ApplyTable look up any index without a range check.
        PaletteEntry entry { 0, 0, 0, 1 };
        if (source.palette && i < source.paletteCount)
            entry = source.palette[i];
        uint32_t r = ToByte(entry.red), g = ToByte(entry.green), b = ToByte(entry.blue);
        uint32_t pixel
            = Place(target, Channel::kRed, r) | Place(target, Channel::kGreen, g) | Place(target, Channel::kBlue, b);
        if (target.hasAlpha) {
            uint32_t a = ToByte(entry.alpha);
            // The key is matched by colour after reduction to bytes, not by index, so several
            // entries with the key's colour all become transparent.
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
    // Masking leaves just the three colour fields, matching what callers do to each pixel before
    // they compare, so alpha and unused bits can't spoil a match.
    return PackColour(source.format, colour) & ColourMask(source);
}

// Identical formats: rows are copied; the key clears alpha where it matches.
bool CopyRows(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    size_t bytes = size_t(width) * (source.bits / 8);
    // A target without alpha has nowhere to record the match, so its rows are plain copies and the
    // key is ignored.
    bool keyed = source.hasKey && target.hasAlpha;
    uint32_t colourMask = ColourMask(source), key = keyed ? PackedKey(source) : 0;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = RowOf(target, y);
        // Just the pixels of the row are copied; bytes between the row's end and the next row's
        // start are left alone.
        std::memcpy(out, RowOf(source, y), bytes);
        if (!keyed)
            continue;
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = out + size_t(x) * (source.bits / 8);
            uint32_t value = source.bits == 16 ? Load<2>(p) : source.bits == 24 ? Load<3>(p) : Load<4>(p);
            if ((value & colourMask) != key)
                continue;
            // The pixel keeps its colour and loses its alpha bits alone. The target's mask fits
            // the copied value because both formats are the same here.
            value &= ~target.mask[Channel::kAlpha];
            if (source.bits == 16)
                Store<2>(p, value);
            else
                Store<4>(p, value);
        }
    }
    return true;
}

// Layouts known when compiling: the common ones get loops with constant byte
// positions and shifts; the others read them from the descriptor.
constexpr int kAnyOrder = 0;
// Blue, green, red (and alpha) in memory: formats 24, 32 and ARGB 8888.
constexpr int kBlueFirst = 1;
// Red, green, blue (and alpha) in memory: formats 280, 1056 and ABGR 8888.
constexpr int kRedFirst = 2;

int ByteOrderOf(const PixelLayout& layout)
{
    const uint8_t* p = layout.bytePosition;
    // A layout without alpha can't contradict the order, so it counts as matching whatever its
    // fourth byte is.
    bool alphaLast = !layout.hasAlpha || p[Channel::kAlpha] == 3;
    if (p[Channel::kRed] == 2 && p[Channel::kGreen] == 1 && p[Channel::kBlue] == 0 && alphaLast)
        return kBlueFirst;
    if (p[Channel::kRed] == 0 && p[Channel::kGreen] == 1 && p[Channel::kBlue] == 2 && alphaLast)
        return kRedFirst;
    return kAnyOrder;
}

template<int Order>
inline int BytePosition(const PixelLayout& layout, int channel)
{
    // These formulas rely on the channel constants being red 0, green 1, blue 2 and alpha 3;
    // renumbering them would break both fixed orders.
    if constexpr (Order == kBlueFirst)
        return channel == Channel::kAlpha ? 3 : 2 - channel;
    else if constexpr (Order == kRedFirst)
        return channel;
    else
        return layout.bytePosition[channel];
}

template<int Order>
inline int ShiftOf(const PixelLayout& layout, int channel)
{
    // Holds because Store writes the lowest byte first: byte 2 of a pixel is bits 16 to 23 of its
    // word.
    return BytePosition<Order>(layout, channel) * 8;
}

// 24- and 32-bit pixels into 24- and 32-bit pixels, byte by byte.
template<int SourceBytes, int TargetBytes, int SourceOrder, int TargetOrder>
void MoveBytes(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    // For a fixed order these are constants that the compiler can fold into the loops. The alpha
    // position is read through only when the source has alpha.
    const int r = BytePosition<SourceOrder>(source, Channel::kRed),
              g = BytePosition<SourceOrder>(source, Channel::kGreen),
              b = BytePosition<SourceOrder>(source, Channel::kBlue),
              a = BytePosition<SourceOrder>(source, Channel::kAlpha);
    // The source is read by byte position but the target is built as a word, hence shifts here. No
    // loss is applied, so this path relies on channels of eight bits on both sides.
    const int rs
        = TargetOrder == kAnyOrder ? target.shift[Channel::kRed] : ShiftOf<TargetOrder>(target, Channel::kRed),
        gs = TargetOrder == kAnyOrder ? target.shift[Channel::kGreen] : ShiftOf<TargetOrder>(target, Channel::kGreen),
        bs = TargetOrder == kAnyOrder ? target.shift[Channel::kBlue] : ShiftOf<TargetOrder>(target, Channel::kBlue),
        as = TargetOrder == kAnyOrder ? target.shift[Channel::kAlpha] : ShiftOf<TargetOrder>(target, Channel::kAlpha);
    const bool keyed = source.hasKey && target.hasAlpha;
    const uint32_t kr = ToByte(source.key.red), kg = ToByte(source.key.green), kb = ToByte(source.key.blue);
    const bool carryAlpha = source.hasAlpha;
    // The shortcut needs both orders known when compiling, since it treats a pixel as one word
    // instead of picking out channels.
    constexpr bool kWholeWords = SourceBytes == 3 && TargetBytes == 4 && SourceOrder != kAnyOrder
        && (TargetOrder == kBlueFirst || TargetOrder == kRedFirst);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = RowOf(source, y);
        uint8_t* out = RowOf(target, y);
        if constexpr (kWholeWords) {
            // Three bytes of a pixel read as one word with the next pixel's
            // first byte, which is cut off; the last pixel is read by bytes.
            if (!keyed && !carryAlpha && width > 1) {
                const uint32_t alpha = target.hasAlpha ? 255u << as : 0;
                for (uint32_t x = 0; x + 1 < width; ++x, in += 3, out += 4) {
                    uint32_t v;
                    std::memcpy(&v, in, 4);
                    // With equal orders just the extra byte is cut off; with opposite ones the
                    // word is reversed. Hex bytes 10 20 30 and a next byte NN load as NN302010 on
                    // a little-endian machine, swap to 102030NN and shift to 00102030, which is
                    // stored as 30 20 10 00.
                    if constexpr (SourceOrder == TargetOrder)
                        v &= 0xFFFFFF;
                    else
                        v = __builtin_bswap32(v) >> 8;
                    v |= alpha;
                    std::memcpy(out, &v, 4);
                }
                // The loop stopped one pixel early and left in and out on the last one. A
                // four-byte load there would reach past the row's pixels.
                Store<4>(out, uint32_t(in[r]) << rs | uint32_t(in[g]) << gs | uint32_t(in[b]) << bs | alpha);
                continue;
            }
        }
        // Source alpha and key both have no place in such a target; a fourth byte, if there is
        // one, is written as 0.
        if (!target.hasAlpha) {
            for (uint32_t x = 0; x < width; ++x, in += SourceBytes, out += TargetBytes)
                Store<TargetBytes>(out, uint32_t(in[r]) << rs | uint32_t(in[g]) << gs | uint32_t(in[b]) << bs);
            continue;
        }
        if (!keyed && !carryAlpha) {
            const uint32_t opaque = 255u << as;
            for (uint32_t x = 0; x < width; ++x, in += SourceBytes, out += TargetBytes)
                Store<TargetBytes>(out, uint32_t(in[r]) << rs | uint32_t(in[g]) << gs | uint32_t(in[b]) << bs | opaque);
            continue;
        }
        for (uint32_t x = 0; x < width; ++x, in += SourceBytes, out += TargetBytes) {
            uint32_t red = in[r], green = in[g], blue = in[b];
            uint32_t alpha = carryAlpha ? in[a] : 255;
            // The key beats the source's own alpha: a pixel of the key colour turns transparent
            // even if it was opaque.
            if (keyed && red == kr && green == kg && blue == kb)
                alpha = 0;
            Store<TargetBytes>(out, red << rs | green << gs | blue << bs | alpha << as);
        }
    }
}

template<int SourceBytes, int TargetBytes>
void MoveBytesFor(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    // Three order pairs get constant positions. The rest, red-first to red-first among them, use
    // the descriptors and give the same pixels as a fixed loop would.
    int from = ByteOrderOf(source), to = ByteOrderOf(target);
    if (from == kBlueFirst && to == kBlueFirst)
        MoveBytes<SourceBytes, TargetBytes, kBlueFirst, kBlueFirst>(source, target, width, height);
    else if (from == kRedFirst && to == kBlueFirst)
        MoveBytes<SourceBytes, TargetBytes, kRedFirst, kBlueFirst>(source, target, width, height);
    else if (from == kBlueFirst && to == kRedFirst)
        MoveBytes<SourceBytes, TargetBytes, kBlueFirst, kRedFirst>(source, target, width, height);
    else
        MoveBytes<SourceBytes, TargetBytes, kAnyOrder, kAnyOrder>(source, target, width, height);
}

bool ConvertBytes(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height)
{
    if (source.bits == 24 && target.bits == 24)
        MoveBytesFor<3, 3>(source, target, width, height);
    else if (source.bits == 24)
        MoveBytesFor<3, 4>(source, target, width, height);
    else if (target.bits == 24)
        MoveBytesFor<4, 3>(source, target, width, height);
    else
        MoveBytesFor<4, 4>(source, target, width, height);
    return true;
}

// 24- and 32-bit pixels into 16-bit pixels with error diffusion: rows are
// scanned alternately left to right and right to left, and each pixel gathers
// the low bits its neighbours dropped with the weights 7, 3, 5 and 1. The
// three channels travel together in 10-bit lanes of one word (red at bit 20,
// green at 10, blue at 0); no lane ever carries into the next.
constexpr uint32_t Lanes(uint32_t value)
{
    return value << 20 | value << 10 | value;
}

template<int SourceBytes, int SourceOrder, bool Is565>
void Diffuse(
    const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height, DiffusionState& state)
{
    const int r = BytePosition<SourceOrder>(source, Channel::kRed),
              g = BytePosition<SourceOrder>(source, Channel::kGreen),
              b = BytePosition<SourceOrder>(source, Channel::kBlue),
              a = BytePosition<SourceOrder>(source, Channel::kAlpha);
    const int rl = Is565 ? 3 : target.loss[Channel::kRed], gl = Is565 ? 2 : target.loss[Channel::kGreen],
              bl = Is565 ? 3 : target.loss[Channel::kBlue];
    const int rs = Is565 ? 11 : target.shift[Channel::kRed], gs = Is565 ? 5 : target.shift[Channel::kGreen],
              bs = Is565 ? 0 : target.shift[Channel::kBlue];
    // Marks the bits each lane loses when packed. For 565 that is 7 in red, 3 in green and 7 in
    // blue, so an error is never negative and fits its lane.
    const uint32_t dropped = uint32_t((1 << rl) - 1) << 20 | uint32_t((1 << gl) - 1) << 10 | uint32_t((1 << bl) - 1);
    const bool keyed = source.hasKey;
    // Laid out in the same lanes as the pixel value in the loop, so a single comparison tests all
    // three channels.
    const uint32_t key = ToByte(source.key.red) << 20 | ToByte(source.key.green) << 10 | ToByte(source.key.blue);
    const bool alphaTarget = !Is565 && target.hasAlpha, carryAlpha = source.hasAlpha;
    const uint32_t opaque = alphaTarget ? Place(target, Channel::kAlpha, 255) : 0;
    auto pack = [&](uint32_t v) {
        return ((v >> 20) >> rl) << rs | (((v >> 10) & 0xFF) >> gl) << gs | ((v & 0xFF) >> bl) << bs;
    };

    // Two rows of errors with a spare entry at each end that reads as none.
    const size_t stride = size_t(width) + 2;
    // A new width clears the errors, while the same width carries on from the last call. An image
    // can therefore be converted in bands, but a caller starting another picture of equal width
    // needs a fresh state.
    if (state.errors.size() != 2 * stride)
        state.errors.assign(2 * stride, 0);
    // Each pointer skips one spare entry, so indices -1 and width are valid. The loop stores to 0
    // up to width - 1 alone, which keeps the spares at zero.
    uint32_t* rows[2] = { state.errors.data() + 1, state.errors.data() + stride + 1 };

    // The row counter lives in the state and sets both the scan direction and which buffer is
    // current, so a later band continues the alternation where the earlier one ended.
    for (uint32_t y = 0; y < height; ++y, ++state.row) {
        const uint8_t* in = RowOf(source, y);
        uint8_t* out = RowOf(target, y);
        const bool forward = (state.row & 1) == 0;
        uint32_t* current = rows[state.row & 1];
        const uint32_t* previous = rows[(state.row + 1) & 1];
        const ptrdiff_t step = forward ? 1 : -1;
        ptrdiff_t x = forward ? 0 : ptrdiff_t(width) - 1;
        // The error of the pixel before, and of the three above it, kept as
        // the scan moves along.
        uint32_t before = 0, aboveBefore = previous[x - step], above = previous[x];
        for (uint32_t n = 0; n < width; ++n, x += step) {
            const uint32_t aboveAfter = previous[x + step];
            const uint8_t* p = in + x * SourceBytes;
            uint32_t value = uint32_t(p[r]) << 20 | uint32_t(p[g]) << 10 | p[b];
            uint32_t pixel;
            if (keyed && value == key) {
                pixel = pack(value);
                // A key pixel is packed undisturbed and passes on no error, so key areas stay one
                // flat colour and don't bleed into their edges. Its alpha bits stay zero.
                before = 0;
            } else {
                // Each pixel waits for the error of the one before, so that
                // path is kept short: the dropped bits of the sum need only
                // the dropped bits of the value (a lane's sum stays below 16,
                // and the bits the shift brings down from the lane above lie
                // beyond them).
                const uint32_t low = value & dropped;
                // The row above ran the other way, so its weight 3 comes from the side already
                // passed and its weight 1 from the side ahead. Lanes(8) rounds the division by 16.
                // Blue errors 4, 2, 6 and 1 give 28 + 6 + 30 + 1 + 8 = 73, so 4 is added; a blue
                // of 100 becomes 104 and, losing 3 bits, packs to 13 with no error left.
                const uint32_t add = (7 * before + 3 * aboveBefore + 5 * above + aboveAfter + Lanes(8)) >> 4;
                before = (low + add) & dropped;
                // The shift by 4 brought bits of the lane above into the top of each lane; the
                // mask removes them before they can reach the colour.
                value += add & Lanes(0x3F);
                // Lanes above 255 become 255 and drop all their low bits.
                if (value & Lanes(0x100)) [[unlikely]] {
                    // A lane is at most 255 plus 15, so bit 8 alone shows an overflow. It is
                    // spread to 0xFF and then cut off: 252 + 6 = 258 becomes 255, and with 3
                    // dropped bits the error is 7.
                    value = (value | ((value >> 8) & Lanes(1)) * 0xFF) & Lanes(0xFF);
                    before = value & dropped;
                }
                pixel = pack(value);
                // Alpha is simply cut to the target's width and takes no part in the diffusion.
                if (alphaTarget)
                    pixel |= carryAlpha ? Place(target, Channel::kAlpha, p[a]) : opaque;
            }
            // The next row reads this as the error above it. Writing to the other buffer leaves
            // the errors still to be read for this row intact.
            current[x] = before;
            Store<2>(out + x * 2, pixel);
            aboveBefore = above;
            above = aboveAfter;
        }
    }
}

template<int SourceBytes>
void DiffuseFor(
    const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height, DiffusionState& state)
{
    // Constant shifts are used just for 565 from a known byte order; other pairs take losses and
    // shifts from the target's descriptor, which also covers alpha.
    int order = ByteOrderOf(source);
    bool is565 = target.format == kPixelFormatRGB565;
    if (is565 && order == kBlueFirst)
        Diffuse<SourceBytes, kBlueFirst, true>(source, target, width, height, state);
    else if (is565 && order == kRedFirst)
        Diffuse<SourceBytes, kRedFirst, true>(source, target, width, height, state);
    else
        Diffuse<SourceBytes, kAnyOrder, false>(source, target, width, height, state);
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
                // The table widens the field to eight bits and Place then cuts it to the target's
                // size, so source and target fields may differ in width.
                pixel |= Place(target, c, source.expansion[c][part]);
            }
            if (carryAlpha) {
                uint32_t part = (value & source.mask[Channel::kAlpha]) >> source.shift[Channel::kAlpha];
                pixel |= Place(target, Channel::kAlpha, source.expansion[Channel::kAlpha][part]);
            } else {
                pixel |= opaque;
            }
            // The test uses the raw source bits, before widening, and comes after alpha is set, so
            // it overrides both carried and opaque alpha.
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

// Every loop above, inlined into one function per instruction set: the
// compiler vectorises the byte moves and channel loops for each, and the
// integer arithmetic gives the same pixels on all of them.
inline bool Convert(
    const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height, DiffusionState* state)
{
    // Comes before the test for an empty size, so a missing buffer or format fails even when there
    // are no pixels to convert.
    if (!source.data || !target.data || source.format == 0 || target.format == 0)
        return false;
    // Nothing to do counts as success. The loops below also depend on this, since some of them
    // handle a first or last pixel without asking whether there is one.
    if (width == 0 || height == 0)
        return true;
    if (IsPaletteFormat(source.format)) {
        if (IsPaletteFormat(target.format))
            return ConvertIndices(source, target, width, height);
        if (!IsPacked(target))
            return false;
        return ConvertThroughPalette(source, target, width, height);
    }
    // Packed pixels into index rows end here with false, as no search for a matching palette entry
    // is offered.
    if (!IsPacked(source) || !IsPacked(target))
        return false;
    // Equal formats must be caught before the later branches, which would otherwise take two
    // 24-bit or 32-bit layouts through the slower byte moves.
    if (source.format == target.format)
        return CopyRows(source, target, width, height);
    if (source.bits >= 24 && target.bits >= 24)
        return ConvertBytes(source, target, width, height);
    // The target is 16-bit from here on, as wider ones have returned above. Without a caller's
    // state the errors last for this call alone, so bands converted separately would not join up.
    if (source.bits >= 24) {
        DiffusionState own;
        DiffusionState& carried = state ? *state : own;
        if (source.bits == 24)
            DiffuseFor<3>(source, target, width, height, carried);
        else
            DiffuseFor<4>(source, target, width, height, carried);
        return true;
    }
    return ConvertChannelsTo<2>(source, target, width, height);
}

#if defined(__x86_64__)
// Must be entered only on a processor with AVX2, since the compiler may use those instructions
// anywhere in the inlined body; ConvertPixels checks the active path first.
[[gnu::target("avx2"), gnu::flatten]] bool ConvertOnAVX2(
    const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height, DiffusionState* state)
{
    return Convert(source, target, width, height, state);
}
#endif

SimdPath& ActivePath()
{
    // Detected once, on first use. Later reads and writes are not synchronised, so the path must
    // not be changed while another thread is converting.
    static SimdPath path = FastestSimdPath();
    return path;
}

} // namespace

bool UseConversionPath(SimdPath path)
{
    // An unavailable path is refused and the current one stays in force, which keeps ConvertPixels
    // from running instructions the processor lacks.
    if (!SimdPathAvailable(path))
        return false;
    ActivePath() = path;
    return true;
}

// Returns false for layouts or format pairs it can't convert, and in that case the target has not
// been written to. The state matters just for 24-bit or 32-bit pixels going into 16-bit ones and
// may be null.
bool ConvertPixels(
    const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height, DiffusionState* state)
{
#if defined(__x86_64__)
    if (ActivePath() == SimdPath::AVX2)
        return ConvertOnAVX2(source, target, width, height, state);
#endif
    // Every path other than AVX2 ends up here, in the build for the program's basic instruction
    // set.
    return Convert(source, target, width, height, state);
}

} // namespace KOLVO
