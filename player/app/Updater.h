#pragma once

#include "app/Notifier.h"

#include <cstdint>

namespace KOLVO {

class Updater;

// Answers of QuietFor: an update is wanted on every tick; or none is until
// something else changes (input, another observer's update).
constexpr uint32_t kUpdateEveryTick = 0;
constexpr uint32_t kUpdateNotDue = UINT32_MAX;

// Called once per tick of the updater it observes; it asks the subject for
// the time.
class UpdateObserver : public Observer<Updater, UpdateObserver> {
public:
    virtual void Update() = 0;
    // For how many milliseconds of the millisecond clock from now an update
    // would do nothing, so that an idle loop may sleep past ticks. Asked
    // between ticks; after input or a tick it is asked again. Whoever cannot
    // tell wants every tick.
    virtual uint32_t QuietFor() { return kUpdateEveryTick; }
};

// A frame clock that calls its observers once per tick.
class Updater : public Notifier<UpdateObserver> {
public:
    // The scaled clock, in milliseconds.
    virtual float GetTime() = 0;
    virtual void SetRate(float rate) = 0;
    virtual float GetRate() = 0;
    // Unscaled milliseconds counted by the clock.
    virtual float GetElapsed() = 0;
    // Takes the present as the reference for the next tick.
    virtual void Resync() = 0;
    // Advances the clock and notifies every observer.
    virtual void Tick();
    // The shortest quiet stretch of the observers.
    uint32_t QuietFor();
    // Milliseconds of the millisecond clock until this clock reads the time,
    // never too many; 0 once it has, kUpdateNotDue while it stands still.
    virtual uint32_t MillisecondsUntil(float time) = 0;
};

// The application's clock, driven by the millisecond counter. Deltas are
// unsigned, so the counter's wrap gives the right small step.
class DefaultUpdater : public Updater {
public:
    DefaultUpdater();

    float GetTime() override;
    void SetRate(float rate) override;
    float GetRate() override;
    float GetElapsed() override;
    void Resync() override;
    void Tick() override;
    uint32_t MillisecondsUntil(float time) override;

private:
    float m_time { 0 };
    float m_rate { 1.0f };
    uint32_t m_elapsed { 0 };
    uint32_t m_last { 0 };
};

} // namespace KOLVO
