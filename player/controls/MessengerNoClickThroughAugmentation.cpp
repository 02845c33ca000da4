/*
 * Gives a body a selection mask that every point hits, and clears the body's mask again on
 * detaching.
 */
#include "controls/MessengerNoClickThroughAugmentation.h"

#include "controls/NonTransparentSelectionMask.h"
#include "render/ControlBody.h"

namespace KOLVO {

MessengerNoClickThroughAugmentation::MessengerNoClickThroughAugmentation(
    const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

bool MessengerNoClickThroughAugmentation::AttachTo(ControlBody* body, const String& name)
{
    // Asked before the base attaches, while GetBody still tells the earlier state; attaching the
    // same body again leaves its mask alone.
    bool again = body && body == GetBody();
    if (!ControlAugmentation::AttachTo(body, name))
        return false;
    if (!again) {
        RefPointer<SelectionMask> mask(new NonTransparentSelectionMask());
        body->SetSelectionMask(mask.Get());
    }
    return true;
}

void MessengerNoClickThroughAugmentation::Detach()
{
    if (ControlBody* body = GetBody())
        body->SetSelectionMask(nullptr);
    ControlAugmentation::Detach();
}

} // namespace KOLVO
