/*
 * Adds a message table and a second group of children to a scripted control.
 */
#include "controls/MessengerOnMessageControl.h"

#include "script/Script.h"

namespace KOLVO {

MessengerOnMessageControl::MessengerOnMessageControl(const String& name, Messenger* parent, Script* script)
    : MessengerControl(name, parent, script)
{
}

bool MessengerOnMessageControl::Init()
{
    if (!MessengerControl::Init())
        return false;
    Script* script = GetScript();
    // A missing script or section is no error and loads no table; only a failing LoadTable fails
    // here.
    return !script || !script->FindSection(GetSectionName()) || LoadTable(*script, GetSectionName());
}

int MessengerOnMessageControl::Execute(const Fragment& action, Messenger* sender)
{
    return DispatchAfter(MessengerControl::Execute(action, sender), action, sender);
}

void MessengerOnMessageControl::PerformActions(BasicArray<Fragment>& actions)
{
    Receive(actions, this);
}

bool MessengerOnMessageControl::CreateChildren()
{
    if (!MessengerControl::CreateChildren())
        return false;
    Control* part = GetControlPart();
    // CreateControls attaches at the front, so the sub-controls end up before the children made
    // above.
    return CreateControls(*this, *part, GetScript(), GetSectionName(), String(u"SubControl"), *this, m_subControls);
}

} // namespace KOLVO
