#pragma once

#include "codecs/BitmapInfo.h"
#include "core/Geometry.h"
#include "core/SimdPath.h"

#include <cstdint>

namespace KOLVO {

// The display's blitters over pixel buffers described by bitmap
// information: colour fill, copy with nearest-neighbour stretch and an
// optional source colour key, and per-pixel alpha (premultiplied
// source-over, as the platform's alpha blend does it). Destinations are 16-
// or 32-bit; a rect outside its buffer makes the operation do nothing, as a
// refused blit would. The rows run on the widest instruction set the
// processor has; unstretched and stretched blits have loops of their own.
class SoftwareBlitter {
public:
    static bool Fill(const BitmapInfo& target, const IntRect& rect, uint32_t pixel);
    // Source and target share a format; a key is the source pixel value that
    // is not drawn.
    static bool Copy(const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src,
        const uint32_t* key);
    // A 32-bit ARGB source over a 16- or 32-bit target without alpha.
    static bool Blend(const BitmapInfo& target, const IntRect& dest, const BitmapInfo& source, const IntRect& src);

    // Runs the rows on the given instruction set from now on (tests and
    // benchmarks compare them); false when it is not available here.
    static bool UsePath(SimdPath path);

    // Whether a format can be a destination.
    static bool CanDrawInto(uint32_t format);
    // The colour bits a key compares (alpha and unused bits left out).
    static uint32_t ColourMask(uint32_t format);
};

} // namespace KOLVO
