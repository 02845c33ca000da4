#pragma once

#include "messenger/Messenger.h"
#include "render/ControlAugmentation.h"

namespace KOLVO {

// Makes the whole rect of a control take mouse hits, transparent parts
// included, by giving the body a whole-rect selection mask while attached.
// Held by the body it is attached to.
class MessengerNoClickThroughAugmentation : public Messenger, public ControlAugmentation {
public:
    MessengerNoClickThroughAugmentation(const String& name, Messenger* parent, Script* script);

    bool AttachTo(ControlBody* body, const String& name) override;
    void Detach() override;
};

} // namespace KOLVO
