/*
 * Opens a target through the current opener and can end the title afterwards. The URL and
 * Terminate keys set the stored defaults, messages of the same names change them later, and Launch
 * works from a copy of both.
 */
#include "controls/MessengerLaunchWebBrowserControl.h"

#include "controls/ControlErrors.h"
#include "controls/TargetOpener.h"
#include "messenger/MessengerContext.h"
#include "script/FragmentStream.h"

namespace KOLVO {

namespace {

// The hash rejects most other words cheaply; the text comparison settles two words that share a
// hash.
bool Is(const Fragment& fragment, std::u16string_view word)
{
    return fragment.Hash() == KeywordHash(word) && fragment.View() == word;
}

} // namespace

MessengerLaunchWebBrowserControl::MessengerLaunchWebBrowserControl(
    const String& name, Messenger* parent, Script* script)
    : MessengerControl(name, parent, script)
{
}

bool MessengerLaunchWebBrowserControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerControl::ApplyScript(manager))
        return false;
    FragmentStream stream;
    if (ReadKey(u"URL", stream))
        stream.ReadString(m_url);
    if (ReadKey(u"Terminate", stream))
        stream.ReadBool(m_terminate);
    return true;
}

bool MessengerLaunchWebBrowserControl::Launch(const String& target, bool terminate)
{
    if (!CurrentTargetOpener()(target)) {
        ReportControlError(kControlErrorLaunch, Describe() + u" cannot open " + target);
        return false;
    }
    // Reached only when the opener reported success, so a failed launch leaves the title running.
    // Without a context the launch still counts as done.
    if (terminate)
        if (MessengerContext* context = GetMessengerContext())
            context->Quit(true);
    return true;
}

int MessengerLaunchWebBrowserControl::Execute(const Fragment& action, Messenger* sender)
{
    FragmentStream args(action);
    // The built-in "Terminate" would end the title at once; for this
    // control the word sets whether a launch ends it.
    if (Is(action, u"Terminate")) {
        args.ReadBool(m_terminate);
        return kActionDone;
    }
    int result = MessengerControl::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    if (Is(action, u"URL")) {
        args.ReadString(m_url);
        return kActionDone;
    }
    if (Is(action, u"Launch")) {
        // The arguments are read into locals that start from the stored values, so a target given
        // with one Launch does not change the next one.
        String target = m_url;
        bool terminate = m_terminate;
        args.ReadString(target).ReadBool(terminate);
        return Launch(target, terminate) ? kActionDone : kActionFailed;
    }
    return kActionNotHandled;
}

} // namespace KOLVO
