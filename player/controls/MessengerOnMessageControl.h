#pragma once

#include "controls/MessengerControl.h"
#include "messenger/OnMessage.h"

namespace KOLVO {

// A control that groups sub-controls and runs its section's message table.
// Its "SubControl" keys name the sub-controls, made with its children; it
// holds them (adopted) in key order.
class MessengerOnMessageControl : public MessengerControl, public OnMessage {
public:
    MessengerOnMessageControl(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;
    void PerformActions(BasicArray<Fragment>& actions) override;
    // The "Control" children, then the "SubControl" ones.
    bool CreateChildren() override;

    const BasicArray<RefPointer<Control>>& GetSubControls() const { return m_subControls; }

private:
    BasicArray<RefPointer<Control>> m_subControls;
};

} // namespace KOLVO
