#include "app/Updater.h"

#include "core/Clock.h"

namespace KOLVO {

void Updater::Tick()
{
    NotifyAll([](UpdateObserver* observer) { observer->Update(); });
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
