/*
 * Handles the Place message of an attached control, after the messenger's own messages.
 */
#include "controls/MessengerPlacementAugmentation.h"

#include "render/ControlBody.h"
#include "script/FragmentStream.h"

namespace KOLVO {

MessengerPlacementAugmentation::MessengerPlacementAugmentation(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

int MessengerPlacementAugmentation::Execute(const Fragment& action, Messenger* sender)
{
    int result = Messenger::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    if (action.Hash() != KeywordHash(u"Place") || action.View() != u"Place")
        return kActionNotHandled;
    ControlBody* body = GetBody();
    // With no body the message still counts as handled.
    if (!body)
        return kActionDone;
    FragmentStream args(action);
    Point first;
    args.ReadPoint(first);
    Point offsets;
    // With the points 300,200 then 40,10 then 10,5 the offsets add up to 50,15 and the control
    // goes to 250,185. A single point is used as it is.
    while (!args.AtEnd()) {
        Point offset;
        args.ReadPoint(offset);
        offsets.x += offset.x;
        offsets.y += offset.y;
    }
    body->SetPosition({ first.x - offsets.x, first.y - offsets.y });
    return kActionDone;
}

} // namespace KOLVO
