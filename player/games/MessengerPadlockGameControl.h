#pragma once

#include "games/MessengerGameControl.h"

namespace KOLVO {

class PadlockGameControl;

// The script side of the combination lock: the "Pad" keys (a control's
// name and its number of positions) and "Code" set the lock up when the
// control first becomes live; "PadChange(index, forward)" turns a pad. One
// object with its game (see MessengerControlBridge).
class MessengerPadlockGameControl : public MessengerGameControl {
public:
    MessengerPadlockGameControl(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;
    bool LoadResources() override;

private:
    PadlockGameControl* m_padlock { nullptr };
    bool m_built { false };
};

} // namespace KOLVO
