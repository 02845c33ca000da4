#pragma once

#include "messenger/Messenger.h"
#include "render/ControlAugmentation.h"
#include "render/ControlObserver.h"

namespace KOLVO {

// Escape pressed while the control has the focus hides it (only the script
// shows it again). Held by the body it is attached to, which it observes.
class MessengerHideOnEscAugmentation : public Messenger, public ControlAugmentation, public ControlObserver {
public:
    static constexpr uint32_t kEscapeKey = 1;

    MessengerHideOnEscAugmentation(const String& name, Messenger* parent, Script* script);

    bool AttachTo(ControlBody* body, const String& name) override;
    void Detach() override;
    ControlBody* GetBody() override { return ControlAugmentation::GetBody(); }
    void KeyDown(uint32_t key, bool repeat) override;
};

} // namespace KOLVO
