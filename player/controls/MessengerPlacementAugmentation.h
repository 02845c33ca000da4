#pragma once

#include "messenger/Messenger.h"
#include "render/ControlAugmentation.h"

namespace KOLVO {

// "Place" moves the control to its first point minus the sum of the others.
// Held by the body it is attached to.
class MessengerPlacementAugmentation : public Messenger, public ControlAugmentation {
public:
    MessengerPlacementAugmentation(const String& name, Messenger* parent, Script* script);

    int Execute(const Fragment& action, Messenger* sender) override;
};

} // namespace KOLVO
