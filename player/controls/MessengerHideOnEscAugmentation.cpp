/*
 * Hides a control on Escape: attaching observes the body and adds the focus flag, and KeyDown acts
 * only while that body has the focus.
 */
#include "controls/MessengerHideOnEscAugmentation.h"

#include "render/ControlBody.h"

namespace KOLVO {

MessengerHideOnEscAugmentation::MessengerHideOnEscAugmentation(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

bool MessengerHideOnEscAugmentation::AttachTo(ControlBody* body, const String& name)
{
    if (!ControlAugmentation::AttachTo(body, name))
        return false;
    // Observing waits until the base has accepted the body, so a refused attach observes nothing.
    ObserveBody(body);
    body->AddInputFlags(kInputFocus);
    return true;
}

void MessengerHideOnEscAugmentation::Detach()
{
    StopObserving();
    ControlAugmentation::Detach();
}

void MessengerHideOnEscAugmentation::KeyDown(uint32_t key, bool)
{
    ControlBody* body = GetBody();
    if (key == kEscapeKey && body && body->HasFocus())
        body->SetVisible(false);
}

} // namespace KOLVO
