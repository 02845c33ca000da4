/*
 * Gives the runtime one replaceable millisecond counter. Readers go through CurrentClock, which
 * picks the installed clock or, without one, a system clock created on first use.
 */
#include "core/Clock.h"

#include <atomic>
#include <chrono>

namespace KOLVO {

namespace {

std::atomic<Clock*> g_clock { nullptr };

SystemClock& TheSystemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace

uint32_t SystemClock::Milliseconds()
{
    using namespace std::chrono;
    auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the counter wraps after about 49.7 days; unsigned differences stay
    // right across one wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(now));
}

Clock& CurrentClock()
{
    Clock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : TheSystemClock();
}

uint32_t TimeGetTime()
{
    return CurrentClock().Milliseconds();
}

void SetClock(Clock* clock)
{
    // Release pairs with the acquire in CurrentClock, so a thread that sees the pointer also sees
    // the clock's set-up. The clock must outlive its installation.
    g_clock.store(clock, std::memory_order_release);
}

} // namespace KOLVO
