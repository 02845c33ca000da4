#pragma once

#include "controls/CheckboxControl.h"
#include "controls/MessengerButtonControl.h"

namespace KOLVO {

// The script side of a checkbox: eight looks, the "Checked" key, the
// "Check" message, and "Checked" / "UnChecked" sent like "Clicked". One
// object with its CheckboxControl, which it borrows.
class MessengerCheckboxControl : public MessengerButtonControl {
public:
    MessengerCheckboxControl(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;
    bool ApplyScript(ControlManager* manager) override;

    virtual void OnChecked();
    virtual void OnUnchecked();

    CheckboxControl* GetCheckbox() const { return m_checkbox; }

protected:
    uint32_t PrefixCount() const override { return 8; }

private:
    CheckboxControl* m_checkbox { nullptr };
};

} // namespace KOLVO
