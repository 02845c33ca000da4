#pragma once

#include "games/MessengerGameControl.h"

namespace KOLVO {

class ScrambleGameControl;

// The script side of the sliding-tile puzzle: "Rows", "Columns" and the
// hole's cell ("hx", "hy") build the board when the control first becomes
// live. One object with its game (see MessengerControlBridge).
class MessengerScrambleGameControl : public MessengerGameControl {
public:
    MessengerScrambleGameControl(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    bool LoadResources() override;

private:
    ScrambleGameControl* m_scramble { nullptr };
};

} // namespace KOLVO
