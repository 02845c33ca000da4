/*
 * Connects the text scroller to script messages. Init reads the default step, the two scroll
 * messages move the text, and each move, like a first attach, sends whether more text lies below.
 */
#include "controls/MessengerTextScrollAugmentation.h"

#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

MessengerTextScrollAugmentation::MessengerTextScrollAugmentation(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

bool MessengerTextScrollAugmentation::Init()
{
    if (!Messenger::Init())
        return false;
    // Without the key the member keeps its initial 0.75.
    BasicArray<Fragment>* value = nullptr;
    if (Script* script = GetScript();
        script && script->GetKey(GetSectionName(), String(u"ScrollDownPercentage"), value) && value)
        FragmentStream(*value).ReadFloat(m_scrollFraction);
    return true;
}

bool MessengerTextScrollAugmentation::AttachTo(ControlBody* body, const String& name)
{
    // Compared before the base attaches, so that a repeated attach of the same body does not send
    // the scroll state again.
    bool again = body && body == GetBody();
    if (!TextScrollAugmentation::AttachTo(body, name))
        return false;
    if (!again)
        ScrollStateChanged();
    return true;
}

void MessengerTextScrollAugmentation::ScrollStateChanged()
{
    SendText(String(CanScrollDown() ? u"CanScrollDown" : u"CanNotScrollDown"), String());
}

int MessengerTextScrollAugmentation::Execute(const Fragment& action, Messenger* sender)
{
    int result = Messenger::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    if (action.Hash() == KeywordHash(u"ScrollDownPercentage") && action.View() == u"ScrollDownPercentage") {
        if (GetBody()) {
            // The step is read into a copy: a message with 0.5 scrolls by 0.5 once, and the
            // default from Init stays for later messages.
            float fraction = m_scrollFraction;
            FragmentStream(action).ReadFloat(fraction);
            ScrollDown(fraction);
            ScrollStateChanged();
        }
        return kActionDone;
    }
    if (action.Hash() == KeywordHash(u"ResetScrollDown") && action.View() == u"ResetScrollDown") {
        if (GetBody()) {
            ResetScroll();
            ScrollStateChanged();
        }
        return kActionDone;
    }
    return kActionNotHandled;
}

} // namespace KOLVO
