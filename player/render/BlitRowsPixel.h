#pragma once

#include <cstdint>

// One pixel at a time: the plain loops, and the ends of rows that the wide
// loops leave over. Header-only so that each instruction set's file inlines
// them.
namespace KOLVO::BlitPixel {

// value * inverse / 255, rounded.
inline uint32_t Scale(uint32_t value, uint32_t inverse)
{
    uint32_t product = value * inverse + 128;
    return (product + (product >> 8)) >> 8;
}

inline uint32_t Saturate(uint32_t value)
{
    return value > 255 ? 255 : value;
}

// The 5- and 6-bit channels widened to 8 bits: v * 255 / 31 and v * 255 / 63,
// truncated.
inline uint32_t Widen5(uint32_t v)
{
    return (v * 2106) >> 8;
}

inline uint32_t Widen6(uint32_t v)
{
    return 4 * v + ((v * 49) >> 10);
}

inline uint32_t Over32(uint32_t s, uint32_t d)
{
    uint32_t inverse = 255 - (s >> 24);
    uint32_t r = Saturate(((s >> 16) & 0xFF) + Scale((d >> 16) & 0xFF, inverse));
    uint32_t g = Saturate(((s >> 8) & 0xFF) + Scale((d >> 8) & 0xFF, inverse));
    uint32_t b = Saturate((s & 0xFF) + Scale(d & 0xFF, inverse));
    return r << 16 | g << 8 | b;
}

inline uint16_t Over16(uint32_t s, uint16_t d)
{
    uint32_t inverse = 255 - (s >> 24);
    uint32_t r = Saturate(((s >> 16) & 0xFF) + Scale(Widen5(uint32_t(d) >> 11), inverse));
    uint32_t g = Saturate(((s >> 8) & 0xFF) + Scale(Widen6((uint32_t(d) >> 5) & 0x3F), inverse));
    uint32_t b = Saturate((s & 0xFF) + Scale(Widen5(uint32_t(d) & 0x1F), inverse));
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

inline void Blend32(uint32_t* out, const uint32_t* in, int32_t count)
{
    for (int32_t x = 0; x < count; ++x)
        if (in[x])
            out[x] = Over32(in[x], out[x]);
}

inline void Blend16(uint16_t* out, const uint32_t* in, int32_t count)
{
    for (int32_t x = 0; x < count; ++x)
        if (in[x])
            out[x] = Over16(in[x], out[x]);
}

inline void RGB24To32(uint32_t* out, const uint8_t* in, int32_t count)
{
    for (int32_t x = 0; x < count; ++x, in += 3)
        out[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | uint32_t(in[2]);
}

template<class P>
inline void Key(P* out, const P* in, int32_t count, P key, P mask)
{
    for (int32_t x = 0; x < count; ++x)
        if (P(in[x] & mask) != key)
            out[x] = in[x];
}

} // namespace KOLVO::BlitPixel
