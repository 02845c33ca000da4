#pragma once

#include "app/Updater.h"
#include "render/ControlAugmentation.h"
#include "render/ControlObserver.h"

#include <cstdint>

namespace KOLVO {

class ButtonControl;

// Makes a button alternate between its normal look and its pressed look for
// a while; a primary press on the button ends it. Attached to the button's
// body, which holds it; it borrows the button and, while blinking, observes
// the body and the manager's updater.
class BlinkingButtonAugmentation : public ControlAugmentation, public ControlObserver, public UpdateObserver {
public:
    ~BlinkingButtonAugmentation() override;

    // Only a button's body accepts it.
    bool AttachTo(ControlBody* body, const String& name) override;
    void Detach() override;
    ControlBody* GetBody() override { return ControlAugmentation::GetBody(); }

    virtual void Start(float duration);
    virtual void Stop();
    bool IsBlinking() const { return UpdateObserver::Subject() != nullptr; }
    bool IsLit() const { return m_lit; }

    void SetInterval(float interval) { m_interval = interval; }
    float GetInterval() const { return m_interval; }
    ButtonControl* GetButton() const { return m_button; }

    void Update() override;
    void ButtonDown(Point point, uint32_t button) override;

private:
    void ShowPhase(bool lit);

    ButtonControl* m_button { nullptr };
    uint32_t m_savedUp { 0 };
    uint32_t m_savedRollover { 1 };
    uint32_t m_savedDown { 2 };
    float m_interval { 500 };
    float m_remaining { 5000 };
    bool m_lit { false };
    float m_lastClock { 0 };
    float m_accumulated { 0 };
};

} // namespace KOLVO
