#pragma once

#include "core/Clock.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace KOLVO::Testing {

// Runs ticks of 10 ms on a fixed clock for a stretch of time, as the real
// loop runs them: either every one, or, when sleeping, passing over the
// whole ticks of each quiet stretch the observers announce (at most 250 ms
// at once) without asking again. tick gets the milliseconds since the start.
inline void RunTicks(FixedClock& clock, uint32_t milliseconds, bool sleeping, const std::function<uint32_t()>& quietFor,
    const std::function<void(uint32_t elapsed)>& tick)
{
    uint32_t asleepUntil = 0;
    for (uint32_t elapsed = 10; elapsed <= milliseconds; elapsed += 10) {
        clock.Advance(10);
        if (elapsed < asleepUntil)
            continue;
        uint32_t quiet = sleeping ? quietFor() : 0;
        if (quiet >= 10) {
            asleepUntil = elapsed + std::min<uint32_t>(quiet, 250) / 10 * 10;
            continue;
        }
        tick(elapsed);
    }
}

} // namespace KOLVO::Testing
