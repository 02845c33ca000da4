#pragma once

#include "app/Updater.h"
#include "controls/MessengerControl.h"

namespace KOLVO {

// A control that sends "Tick" every interval while started, on the clock
// of its control manager. A late frame sends every tick that fell due, so
// the ticks keep the rhythm of the start; an interval of 0 or less sends
// none. It observes the updater while started.
class MessengerTimerControl : public MessengerControl, public UpdateObserver {
public:
    // The most ticks one frame sends.
    static constexpr uint32_t kMaxTicksPerUpdate = 1000;

    MessengerTimerControl(const String& name, Messenger* parent, Script* script);
    ~MessengerTimerControl() override;

    bool ApplyScript(ControlManager* manager) override;
    int Execute(const Fragment& action, Messenger* sender) override;
    void Update() override;
    // Until the next "Tick" falls due.
    uint32_t QuietFor() override;

    virtual void StartTimer();
    virtual void StopTimer();

    float GetInterval() const { return m_interval; }
    bool IsRunning() { return Subject() != nullptr; }

private:
    float m_interval { 0 };
    float m_lastTick { 0 };
};

} // namespace KOLVO
