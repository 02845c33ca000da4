/*
 * Puts script keys and messages in front of the blinking logic: Init reads the defaults, and
 * Execute turns a message into Start or Stop once the base Messenger has declined it.
 */
#include "controls/MessengerBlinkingButtonAugmentation.h"

#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

MessengerBlinkingButtonAugmentation::MessengerBlinkingButtonAugmentation(
    const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

bool MessengerBlinkingButtonAugmentation::Init()
{
    if (!Messenger::Init())
        return false;
    if (Script* script = GetScript()) {
        BasicArray<Fragment>* value = nullptr;
        // Starting from the current interval keeps it when the key is missing. The value is the
        // time between two changes, so a larger Rate blinks more slowly.
        float interval = GetInterval();
        if (script->GetKey(GetSectionName(), String(u"Rate"), value) && value)
            FragmentStream(*value).ReadFloat(interval);
        SetInterval(interval);
        if (script->GetKey(GetSectionName(), String(u"Duration"), value) && value)
            FragmentStream(*value).ReadFloat(m_defaultDuration);
    }
    return true;
}

int MessengerBlinkingButtonAugmentation::Execute(const Fragment& action, Messenger* sender)
{
    int result = Messenger::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    if (action.Hash() == KeywordHash(u"Blink") && action.View() == u"Blink") {
        // Without a body the message counts as done but has no effect.
        if (ControlAugmentation::GetBody()) {
            // The arguments are read in order, duration and then interval. With 2000 and 250 the
            // button blinks for 2000 and changes every 250; the interval stays for later blinks,
            // while the default duration is not altered.
            FragmentStream args(action);
            float duration = m_defaultDuration;
            args.ReadFloat(duration);
            float interval = GetInterval();
            args.ReadFloat(interval);
            SetInterval(interval);
            Start(duration);
        }
        return kActionDone;
    }
    if (action.Hash() == KeywordHash(u"Stop") && action.View() == u"Stop") {
        if (ControlAugmentation::GetBody())
            Stop();
        return kActionDone;
    }
    return kActionNotHandled;
}

} // namespace KOLVO
