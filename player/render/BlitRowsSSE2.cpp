// The blitter's rows on SSE2, which every x86-64 processor has.
#include "render/BlitRows.h"
#include "render/BlitRowsPixel.h"

#if defined(__x86_64__)
#include <emmintrin.h>

namespace KOLVO {

namespace {

// Works bit by bit, so a lane of keep must be all ones or all zeros to pick a whole pixel; the
// compares below produce such lanes.
inline __m128i Select(__m128i keep, __m128i kept, __m128i other)
{
    return _mm_or_si128(_mm_and_si128(keep, kept), _mm_andnot_si128(keep, other));
}

// value * inverse / 255, rounded, in 16-bit lanes.
inline __m128i Scale(__m128i value, __m128i inverse)
{
    // Both inputs must be at most 255. The largest product is then 255 * 255 + 128 = 65153, and
    // adding its high byte, 254, gives 65407, which still fits an unsigned 16-bit lane. The shifts
    // have to be logical, since such values have the top bit set. For 200 and 128: 25728 + 100 =
    // 25828, and the high byte is 100.
    __m128i product = _mm_add_epi16(_mm_mullo_epi16(value, inverse), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
}

void Fill16(uint16_t* out, int32_t count, uint16_t pixel)
{
    __m128i wide = _mm_set1_epi16(int16_t(pixel));
    int32_t x = 0;
    // With count 11 one store covers eight pixels and the loop below writes the other three. A
    // count of zero or less writes nothing. The stores are unaligned, so a row may start at any
    // pixel.
    for (; x + 8 <= count; x += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), wide);
    for (; x < count; ++x)
        out[x] = pixel;
}

void Fill32(uint32_t* out, int32_t count, uint32_t pixel)
{
    __m128i wide = _mm_set1_epi32(int32_t(pixel));
    int32_t x = 0;
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), wide);
    for (; x < count; ++x)
        out[x] = pixel;
}

void Key16(uint16_t* out, const uint16_t* in, int32_t count, uint16_t key, uint16_t mask)
{
    __m128i wideKey = _mm_set1_epi16(int16_t(key)), wideMask = _mm_set1_epi16(int16_t(mask));
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        // Lanes whose masked source equals the key become all ones and keep the destination. Only
        // the source is masked, so a key with bits outside the mask matches no pixel.
        __m128i keyed = _mm_cmpeq_epi16(_mm_and_si128(s, wideMask), wideKey);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Select(keyed, d, s));
    }
    // Fewer than eight pixels are left; the plain loop applies the same test to them without
    // touching memory past the row.
    BlitPixel::Key(out + x, in + x, count - x, key, mask);
}

void Key32(uint32_t* out, const uint32_t* in, int32_t count, uint32_t key, uint32_t mask)
{
    __m128i wideKey = _mm_set1_epi32(int32_t(key)), wideMask = _mm_set1_epi32(int32_t(mask));
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(s, wideMask), wideKey);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Select(keyed, d, s));
    }
    BlitPixel::Key(out + x, in + x, count - x, key, mask);
}

// Adds the source channels unscaled to the destination scaled by 255 - alpha, so the source colour
// must already be multiplied by its alpha. For source 0x80400000 over a red of 200, the inverse is
// 127, the scaled red is 100 and the result is 64 + 100 = 164.
void Blend32(uint32_t* out, const uint32_t* in, int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        // 255 - alpha in both halves of each pixel's word, then in all four
        // channel lanes of the pixel once widened.
        __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
        inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
        __m128i low = _mm_add_epi16(
            _mm_unpacklo_epi8(s, zero), Scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inverse, inverse)));
        __m128i high = _mm_add_epi16(
            _mm_unpackhi_epi8(s, zero), Scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inverse, inverse)));
        // The lane sums reach at most 510, so the unsigned pack limits them to 255 just as
        // Saturate does in Over32. The mask then zeroes the top byte, as Over32 leaves it.
        __m128i blended = _mm_and_si128(_mm_packus_epi16(low, high), colour);
        // The test is on the whole pixel, not on alpha alone: a source with zero alpha but some
        // colour is still added. A zero source keeps the destination's top byte, which the blended
        // value would have cleared.
        __m128i clear = _mm_cmpeq_epi32(s, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Select(clear, d, blended));
    }
    BlitPixel::Blend32(out + x, in + x, count - x);
}

// One 8-bit channel of eight ARGB pixels in 16-bit lanes.
template<int Shift>
inline __m128i Channel(__m128i first, __m128i second)
{
    const __m128i byte = _mm_set1_epi32(0xFF);
    // The pack saturates as signed 16-bit, which leaves values up to 255 unchanged, and puts the
    // four pixels of first before those of second.
    return _mm_packs_epi32(
        _mm_and_si128(_mm_srli_epi32(first, Shift), byte), _mm_and_si128(_mm_srli_epi32(second, Shift), byte));
}

void Blend16(uint16_t* out, const uint32_t* in, int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        // Eight source pixels fill two registers but their destination fills one, so alpha and
        // colours are gathered into one 16-bit lane per pixel.
        __m128i inverse = _mm_sub_epi16(full, Channel<24>(s0, s1));
        __m128i r5 = _mm_srli_epi16(d, 11);
        __m128i g6 = _mm_and_si128(_mm_srli_epi16(d, 5), _mm_set1_epi16(0x3F));
        __m128i b5 = _mm_and_si128(d, _mm_set1_epi16(0x1F));
        // The same widening as Widen5. The largest product, 31 * 2106 = 65286, just fits the
        // unsigned lane and gives 255 after the logical shift.
        __m128i r8 = _mm_srli_epi16(_mm_mullo_epi16(r5, _mm_set1_epi16(2106)), 8);
        // As Widen6: 63 becomes 252 + (3087 >> 10) = 255.
        __m128i g8 = _mm_add_epi16(_mm_slli_epi16(g6, 2), _mm_srli_epi16(_mm_mullo_epi16(g6, _mm_set1_epi16(49)), 10));
        __m128i b8 = _mm_srli_epi16(_mm_mullo_epi16(b5, _mm_set1_epi16(2106)), 8);
        // No saturating pack follows here, so the sum is limited explicitly. At no more than 510
        // it is safely positive for the signed minimum.
        __m128i r = _mm_min_epi16(_mm_add_epi16(Channel<16>(s0, s1), Scale(r8, inverse)), full);
        __m128i g = _mm_min_epi16(_mm_add_epi16(Channel<8>(s0, s1), Scale(g8, inverse)), full);
        __m128i b = _mm_min_epi16(_mm_add_epi16(Channel<0>(s0, s1), Scale(b8, inverse)), full);
        __m128i packed = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(r, 3), 11), _mm_slli_epi16(_mm_srli_epi16(g, 2), 5)),
            _mm_srli_epi16(b, 3));
        // The signed pack keeps -1 as -1 and 0 as 0, which narrows the 32-bit masks to 16-bit
        // lanes in the order of the destination pixels.
        __m128i clear = _mm_packs_epi32(_mm_cmpeq_epi32(s0, zero), _mm_cmpeq_epi32(s1, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Select(clear, d, packed));
    }
    BlitPixel::Blend16(out + x, in + x, count - x);
}

// Without a byte shuffle SSE2 moves bytes no faster than the plain loop.
void RGB24To32(uint32_t* out, const uint8_t* in, int32_t count)
{
    BlitPixel::RGB24To32(out, in, count);
}

const BlitRows kSSE2 { Fill16, Fill32, Key16, Key32, Blend16, Blend32, RGB24To32 };

} // namespace

const BlitRows* SSE2BlitRows()
{
    return &kSSE2;
}

} // namespace KOLVO

#else

namespace KOLVO {

const BlitRows* SSE2BlitRows()
{
    // On other processors the function still links, but there is no table to return.
    return nullptr;
}

} // namespace KOLVO

#endif
