#pragma once

#include <cstdint>

namespace KOLVO {

// The millisecond counter of the process (the original's timeGetTime). The
// system clock is monotonic; a fixed clock only moves when told to, so that
// headless runs advance exactly 10 ms per frame and repeat frame for frame.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t Milliseconds() = 0;
};

class SystemClock : public Clock {
public:
    uint32_t Milliseconds() override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(uint32_t start = 0)
        : m_now(start)
    {
    }
    uint32_t Milliseconds() override { return m_now; }
    void Advance(uint32_t milliseconds) { m_now += milliseconds; }
    void Set(uint32_t now) { m_now = now; }

private:
    uint32_t m_now;
};

// The clock every part of the runtime reads.
uint32_t TimeGetTime();
// Installs a clock (not owned); null restores the system clock.
void SetClock(Clock* clock);
Clock& CurrentClock();

} // namespace KOLVO
