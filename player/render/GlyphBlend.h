#pragma once

#include "codecs/BitmapInfo.h"
#include "core/Geometry.h"

#include <cstdint>

namespace KOLVO {

// An 8-bit coverage image of one glyph: 0 leaves the target, 255 paints
// the colour, values between blend.
struct CoverageImage {
    const uint8_t* rows { nullptr };
    int32_t width { 0 };
    int32_t height { 0 };
    int32_t pitch { 0 };
};

// Blends a coverage image placed with its top-left corner at (x, y) into
// the target's pixels in a colour of three bytes, inside clip (which must
// lie within the target). Alpha bits of the target are left as they are;
// palette and unknown formats are not drawn into.
void BlendCoverage(const BitmapInfo& target, const CoverageImage& coverage, int32_t x, int32_t y,
    const uint8_t colour[3], const IntRect& clip);

} // namespace KOLVO
