/*
 * Works on rows one pixel at a time and picks the row table for a requested instruction set. The
 * wrappers give the inline BlitPixel loops addresses that can stand in a constant table, and
 * BlitRowsFor hands out that table or a wider one.
 */
#include "render/BlitRows.h"
#include "render/BlitRowsPixel.h"

namespace KOLVO {

namespace {

void Fill16(uint16_t* out, int32_t count, uint16_t pixel)
{
    for (int32_t x = 0; x < count; ++x)
        out[x] = pixel;
}

void Fill32(uint32_t* out, int32_t count, uint32_t pixel)
{
    for (int32_t x = 0; x < count; ++x)
        out[x] = pixel;
}

void Key16(uint16_t* out, const uint16_t* in, int32_t count, uint16_t key, uint16_t mask)
{
    BlitPixel::Key(out, in, count, key, mask);
}

void Key32(uint32_t* out, const uint32_t* in, int32_t count, uint32_t key, uint32_t mask)
{
    BlitPixel::Key(out, in, count, key, mask);
}

void Blend16(uint16_t* out, const uint32_t* in, int32_t count)
{
    BlitPixel::Blend16(out, in, count);
}

void Blend32(uint32_t* out, const uint32_t* in, int32_t count)
{
    BlitPixel::Blend32(out, in, count);
}

void RGB24To32(uint32_t* out, const uint8_t* in, int32_t count)
{
    BlitPixel::RGB24To32(out, in, count);
}

const BlitRows kPlain { Fill16, Fill32, Key16, Key32, Blend16, Blend32, RGB24To32 };

} // namespace

const BlitRows* PlainBlitRows()
{
    return &kPlain;
}

const BlitRows* BlitRowsFor(SimdPath path)
{
    // An unavailable path yields null rather than the plain table, so the caller has to test the
    // result.
    if (!SimdPathAvailable(path))
        return nullptr;
    switch (path) {
    case SimdPath::SSE2:
        return SSE2BlitRows();
    case SimdPath::AVX2:
        return AVX2BlitRows();
    // An available path with no case above gets the plain loops.
    default:
        return PlainBlitRows();
    }
}

} // namespace KOLVO
