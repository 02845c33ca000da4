#pragma once

#include "controls/DravikCursor.h"
#include "controls/MessengerControlBridge.h"

namespace KOLVO {

// The scripted cursor: its section's "Bitmap" is the sprite sheet. Made by
// the viewport, which installs it; its body is made with the viewport's
// control manager when the messenger is initialised.
class MessengerDravikCursor : public MessengerControlBridge<MessengerControl, DravikCursor> {
public:
    MessengerDravikCursor(const String& name, Messenger* parent, Script* script);

    bool Init() override;
};

} // namespace KOLVO
