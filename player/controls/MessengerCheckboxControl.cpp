/*
 * Puts the ticked state of a checkbox under script control, on top of the button behaviour it
 * inherits. Init has to find the checkbox part before ApplyScript or Execute run, because both use
 * the pointer without a null test. The state comes first from the section and later from messages.
 */
#include "controls/MessengerCheckboxControl.h"

#include "controls/ControlErrors.h"

namespace KOLVO {

MessengerCheckboxControl::MessengerCheckboxControl(const String& name, Messenger* parent, Script* script)
    : MessengerButtonControl(name, parent, script)
{
}

bool MessengerCheckboxControl::Init()
{
    m_checkbox = dynamic_cast<CheckboxControl*>(this);
    if (!m_checkbox) {
        ReportControlError(kControlErrorNotAControl, String(u"The object ") + GetName() + u" has no checkbox part");
        return false;
    }
    return MessengerButtonControl::Init();
}

bool MessengerCheckboxControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerButtonControl::ApplyScript(manager))
        return false;
    // A section without the key unticks the box, even if it was ticked before.
    bool checked = false;
    FragmentStream stream;
    if (ReadKey(u"Checked", stream))
        stream.ReadBool(checked);
    m_checkbox->SetChecked(checked);
    return true;
}

int MessengerCheckboxControl::Execute(const Fragment& action, Messenger* sender)
{
    int result = MessengerButtonControl::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    if (action.Hash() == KeywordHash(u"Check") && action.View() == u"Check") {
        // Starts from the present state, which stays where no value is read.
        bool checked = m_checkbox->IsChecked();
        FragmentStream(action).ReadBool(checked);
        m_checkbox->SetChecked(checked);
        return kActionDone;
    }
    return kActionNotHandled;
}

void MessengerCheckboxControl::OnChecked()
{
    SendText(String(u"Checked"), String());
}

void MessengerCheckboxControl::OnUnchecked()
{
    SendText(String(u"UnChecked"), String());
}

} // namespace KOLVO
