// The blitter's rows on AVX2, chosen at run time where the processor has it.
// Each function carries the instruction set itself, so the file builds with
// the project's flags and nothing runs it on a processor without AVX2.
#include "render/BlitRows.h"
#include "render/BlitRowsPixel.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define KOLVO_AVX2 __attribute__((target("avx2")))

namespace KOLVO {

namespace {

KOLVO_AVX2 inline __m256i Load(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

KOLVO_AVX2 inline void Store(void* p, __m256i value)
{
    _mm256_storeu_si256(static_cast<__m256i*>(p), value);
}

KOLVO_AVX2 inline __m256i Select(__m256i keep, __m256i kept, __m256i other)
{
    return _mm256_blendv_epi8(other, kept, keep);
}

KOLVO_AVX2 inline __m256i Scale(__m256i value, __m256i inverse)
{
    __m256i product = _mm256_add_epi16(_mm256_mullo_epi16(value, inverse), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(product, _mm256_srli_epi16(product, 8)), 8);
}

KOLVO_AVX2 void Fill16(uint16_t* out, int32_t count, uint16_t pixel)
{
    __m256i wide = _mm256_set1_epi16(int16_t(pixel));
    int32_t x = 0;
    for (; x + 16 <= count; x += 16)
        Store(out + x, wide);
    for (; x < count; ++x)
        out[x] = pixel;
}

KOLVO_AVX2 void Fill32(uint32_t* out, int32_t count, uint32_t pixel)
{
    __m256i wide = _mm256_set1_epi32(int32_t(pixel));
    int32_t x = 0;
    for (; x + 8 <= count; x += 8)
        Store(out + x, wide);
    for (; x < count; ++x)
        out[x] = pixel;
}

KOLVO_AVX2 void Key16(uint16_t* out, const uint16_t* in, int32_t count, uint16_t key, uint16_t mask)
{
    __m256i wideKey = _mm256_set1_epi16(int16_t(key)), wideMask = _mm256_set1_epi16(int16_t(mask));
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        __m256i s = Load(in + x);
        __m256i keyed = _mm256_cmpeq_epi16(_mm256_and_si256(s, wideMask), wideKey);
        Store(out + x, Select(keyed, Load(out + x), s));
    }
    BlitPixel::Key(out + x, in + x, count - x, key, mask);
}

KOLVO_AVX2 void Key32(uint32_t* out, const uint32_t* in, int32_t count, uint32_t key, uint32_t mask)
{
    __m256i wideKey = _mm256_set1_epi32(int32_t(key)), wideMask = _mm256_set1_epi32(int32_t(mask));
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i s = Load(in + x);
        __m256i keyed = _mm256_cmpeq_epi32(_mm256_and_si256(s, wideMask), wideKey);
        Store(out + x, Select(keyed, Load(out + x), s));
    }
    BlitPixel::Key(out + x, in + x, count - x, key, mask);
}

KOLVO_AVX2 void Blend32(uint32_t* out, const uint32_t* in, int32_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int32_t x = 0;
    // The unpacks and the pack work within each 128-bit half alike, so the
    // pixels come back in their order.
    for (; x + 8 <= count; x += 8) {
        __m256i s = Load(in + x);
        __m256i d = Load(out + x);
        __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
        inverse = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
        __m256i low = _mm256_add_epi16(_mm256_unpacklo_epi8(s, zero),
            Scale(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(inverse, inverse)));
        __m256i high = _mm256_add_epi16(_mm256_unpackhi_epi8(s, zero),
            Scale(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(inverse, inverse)));
        __m256i blended = _mm256_and_si256(_mm256_packus_epi16(low, high), colour);
        Store(out + x, Select(_mm256_cmpeq_epi32(s, zero), d, blended));
    }
    BlitPixel::Blend32(out + x, in + x, count - x);
}

// One 8-bit channel of sixteen ARGB pixels in 16-bit lanes. The pack works
// within each 128-bit half, so the lanes hold pixels 0-3, 8-11 | 4-7, 12-15;
// the target's pixels are put in that order for the blend and back after.
template<int Shift>
KOLVO_AVX2 inline __m256i Channel(__m256i first, __m256i second)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    return _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(first, Shift), byte),
        _mm256_and_si256(_mm256_srli_epi32(second, Shift), byte));
}

KOLVO_AVX2 void Blend16(uint16_t* out, const uint32_t* in, int32_t count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        __m256i s0 = Load(in + x);
        __m256i s1 = Load(in + x + 8);
        __m256i d = _mm256_permute4x64_epi64(Load(out + x), 0xD8);
        __m256i alpha = Channel<24>(s0, s1), red = Channel<16>(s0, s1), green = Channel<8>(s0, s1),
                blue = Channel<0>(s0, s1);
        __m256i inverse = _mm256_sub_epi16(full, alpha);
        __m256i r5 = _mm256_srli_epi16(d, 11);
        __m256i g6 = _mm256_and_si256(_mm256_srli_epi16(d, 5), _mm256_set1_epi16(0x3F));
        __m256i b5 = _mm256_and_si256(d, _mm256_set1_epi16(0x1F));
        __m256i r8 = _mm256_srli_epi16(_mm256_mullo_epi16(r5, _mm256_set1_epi16(2106)), 8);
        __m256i g8 = _mm256_add_epi16(
            _mm256_slli_epi16(g6, 2), _mm256_srli_epi16(_mm256_mullo_epi16(g6, _mm256_set1_epi16(49)), 10));
        __m256i b8 = _mm256_srli_epi16(_mm256_mullo_epi16(b5, _mm256_set1_epi16(2106)), 8);
        __m256i r = _mm256_min_epi16(_mm256_add_epi16(red, Scale(r8, inverse)), full);
        __m256i g = _mm256_min_epi16(_mm256_add_epi16(green, Scale(g8, inverse)), full);
        __m256i b = _mm256_min_epi16(_mm256_add_epi16(blue, Scale(b8, inverse)), full);
        __m256i packed = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_srli_epi16(r, 3), 11),
                                             _mm256_slli_epi16(_mm256_srli_epi16(g, 2), 5)),
            _mm256_srli_epi16(b, 3));
        // A pixel that is all zero leaves the target as it is.
        __m256i clear
            = _mm256_cmpeq_epi16(_mm256_or_si256(_mm256_or_si256(alpha, red), _mm256_or_si256(green, blue)), zero);
        Store(out + x, _mm256_permute4x64_epi64(Select(clear, d, packed), 0xD8));
    }
    BlitPixel::Blend16(out + x, in + x, count - x);
}

// Eight pixels from 24 bytes: twelve bytes into each half, then one byte
// shuffle puts every pixel's red, green and blue in place.
KOLVO_AVX2 void RGB24To32(uint32_t* out, const uint8_t* in, int32_t count)
{
    const __m256i order = _mm256_setr_epi8(
        2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, 2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
    int32_t x = 0;
    // Each half loads 16 bytes for its 12; the last pixels are left to the
    // plain loop, so no load reads past the row.
    for (; x + 10 <= count; x += 8, in += 24) {
        __m256i bytes
            = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12)), 1);
        Store(out + x, _mm256_or_si256(_mm256_shuffle_epi8(bytes, order), opaque));
    }
    BlitPixel::RGB24To32(out + x, in, count - x);
}

const BlitRows kAVX2 { Fill16, Fill32, Key16, Key32, Blend16, Blend32, RGB24To32 };

} // namespace

const BlitRows* AVX2BlitRows()
{
    return &kAVX2;
}

} // namespace KOLVO

#else

namespace KOLVO {

const BlitRows* AVX2BlitRows()
{
    return nullptr;
}

} // namespace KOLVO

#endif
