#pragma once

#include "controls/BlinkingButtonAugmentation.h"
#include "messenger/Messenger.h"

namespace KOLVO {

// The scripted blinking button: "Rate" and "Duration" keys, the "Blink"
// and "Stop" messages. Made by the control that names it, whose body holds
// it.
class MessengerBlinkingButtonAugmentation : public Messenger, public BlinkingButtonAugmentation {
public:
    MessengerBlinkingButtonAugmentation(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;

    float GetDefaultDuration() const { return m_defaultDuration; }

private:
    float m_defaultDuration { 5000 };
};

} // namespace KOLVO
