#pragma once

#include "controls/ButtonControl.h"

namespace KOLVO {

// The first checked look; looks 4-7 are CheckedUp, CheckedRollover,
// CheckedDown and CheckedDisabled.
constexpr uint32_t kCheckedLooks = 4;

// A button with a second set of four looks shown while checked; a primary
// click toggles the checked flag. Owns its looks like a button.
class CheckboxControl : public ButtonControl {
public:
    virtual void SetChecked(bool checked);
    virtual bool IsChecked() { return m_checked; }
    virtual void OnChecked() { }
    virtual void OnUnchecked() { }

    bool CreateBody(ControlManager* manager) override;
    void Clicked(Point point, uint32_t button) override;

private:
    bool m_checked { false };
};

} // namespace KOLVO
