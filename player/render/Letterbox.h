#pragma once

#include "core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace KOLVO {

// Where the title's picture lies in a window of another size: scaled as
// large as it fits, keeping its shape, centred, in whole pixels. With whole
// scales, a window that holds the picture at least once shows it at the
// largest whole multiple that fits, so every pixel keeps one size.
inline IntRect LetterboxRect(Size outer, Size logical, bool wholeScales = false)
{
    if (!(logical.width > 0 && logical.height > 0 && outer.width > 0 && outer.height > 0))
        return { 0, 0, int32_t(outer.width), int32_t(outer.height) };
    float scale = std::min(outer.width / logical.width, outer.height / logical.height);
    if (wholeScales && scale >= 1)
        scale = std::floor(scale);
    auto width = int32_t(std::lround(logical.width * scale));
    auto height = int32_t(std::lround(logical.height * scale));
    auto left = (int32_t(outer.width) - width) / 2;
    auto top = (int32_t(outer.height) - height) / 2;
    return { left, top, left + width, top + height };
}

} // namespace KOLVO
