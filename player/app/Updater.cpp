/*
 * Keeps a scaled clock fed by the millisecond counter and works out how long an idle loop may
 * sleep. Each tick adds the counter's step since the last one, then calls the observers; QuietFor
 * and MillisecondsUntil answer between ticks.
 */
#include "app/Updater.h"

#include "core/Clock.h"

#include <algorithm>
#include <cmath>

namespace KOLVO {

void Updater::Tick()
{
    NotifyAll([](UpdateObserver* observer) { observer->Update(); });
}

uint32_t Updater::QuietFor()
{
    ObjectLock guard(*this);
    // With no observers the answer stays kUpdateNotDue.
    uint32_t quiet = kUpdateNotDue;
    for (UpdateObserver* observer : Observers()) {
        quiet = std::min(quiet, observer->QuietFor());
        if (quiet == kUpdateEveryTick)
            break;
    }
    return quiet;
}

DefaultUpdater::DefaultUpdater()
{
    Resync();
}

float DefaultUpdater::GetTime()
{
    ObjectLock guard(*this);
    return m_time;
}

void DefaultUpdater::SetRate(float rate)
{
    ObjectLock guard(*this);
    // Applies to the whole step since the last tick, as Tick multiplies all of it by the rate then
    // set.
    m_rate = rate;
}

float DefaultUpdater::GetRate()
{
    ObjectLock guard(*this);
    return m_rate;
}

float DefaultUpdater::GetElapsed()
{
    ObjectLock guard(*this);
    return float(m_elapsed);
}

void DefaultUpdater::Resync()
{
    ObjectLock guard(*this);
    m_last = TimeGetTime();
}

void DefaultUpdater::Tick()
{
    ObjectLock guard(*this);
    uint32_t now = TimeGetTime();
    uint32_t delta = now - m_last;
    m_last = now;
    m_elapsed += delta;
    m_time += float(delta) * m_rate;
    Updater::Tick();
}

} // namespace KOLVO

namespace KOLVO {

uint32_t DefaultUpdater::MillisecondsUntil(float time)
{
    ObjectLock guard(*this);
    if (!(m_rate > 0))
        return kUpdateNotDue;
    // Where the clock would read now; the answer errs on the early side by a
    // millisecond, against the rounding of the sums of floats.
    float now = m_time + float(TimeGetTime() - m_last) * m_rate;
    // For time 1000, now 900 and rate 2 this gives 100 / 2 - 1 = 49.
    double remaining = (double(time) - double(now)) / double(m_rate) - 1;
    if (!(remaining > 0))
        return 0;
    // Capped one below kUpdateNotDue, so that a far time is not read as a clock standing still.
    return remaining >= double(kUpdateNotDue - 1) ? kUpdateNotDue - 1 : uint32_t(remaining);
}

} // namespace KOLVO
