#pragma once

#include "core/SimdPath.h"

#include <cstdint>

namespace KOLVO {

// The inner loops of the software blitter, one row at a time, for one
// instruction set. Every set gives bit for bit the results of the plain one.
// Blending takes premultiplied ARGB sources; a source pixel that is all zero
// leaves the target as it is, every other pixel replaces the target with
// source + target * (255 - alpha) / 255, rounded, per channel, saturated.
struct BlitRows {
    void (*fill16)(uint16_t* out, int32_t count, uint16_t pixel);
    void (*fill32)(uint32_t* out, int32_t count, uint32_t pixel);
    // Copies the source pixels whose colour bits (in mask) differ from key.
    void (*key16)(uint16_t* out, const uint16_t* in, int32_t count, uint16_t key, uint16_t mask);
    void (*key32)(uint32_t* out, const uint32_t* in, int32_t count, uint32_t key, uint32_t mask);
    void (*blend16)(uint16_t* out, const uint32_t* in, int32_t count);
    void (*blend32)(uint32_t* out, const uint32_t* in, int32_t count);
    // Red, green, blue bytes into opaque 32-bit pixels (0xFFRRGGBB), the rows
    // most period movies decode to.
    void (*rgb24To32)(uint32_t* out, const uint8_t* in, int32_t count);
};

// The loops of a path; null when the path is not available here.
const BlitRows* BlitRowsFor(SimdPath path);

// Per set, defined in its own file; null where the build has no such set.
const BlitRows* PlainBlitRows();
const BlitRows* SSE2BlitRows();
const BlitRows* AVX2BlitRows();

} // namespace KOLVO
