#pragma once

#include "games/MessengerGameControl.h"

namespace KOLVO {

class SimonSaysGameControl;

// The script side of the repeat-the-sequence game: "Length", "Steps" and
// the "Button" keys (each the name of a button) set the game up when the
// control first becomes live. One object with its game (see
// MessengerControlBridge).
class MessengerSimonSaysGameControl : public MessengerGameControl {
public:
    MessengerSimonSaysGameControl(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    bool LoadResources() override;

private:
    SimonSaysGameControl* m_simon { nullptr };
    bool m_built { false };
};

} // namespace KOLVO
