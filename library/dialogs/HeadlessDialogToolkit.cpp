/*
 * Answers dialogs from two fixed strings instead of a window, and sends messages to the debug
 * output. The language answer is looked up among the content's keys, while the agreement answer
 * counts as consent only when it reads "accept".
 */
#include "dialogs/HeadlessDialogToolkit.h"

#include "core/Platform.h"

namespace KOLVO {

HeadlessDialogToolkit::HeadlessDialogToolkit(const String& languageAnswer, const String& agreementAnswer)
    : m_language(languageAnswer)
    , m_agreement(agreementAnswer)
{
}

int HeadlessDialogToolkit::RunListDialog(const ListDialogContent& content, int& selection)
{
    // Success leaves the caller's selection as it came in.
    if (m_language.IsEmpty())
        return kOk;
    if (m_language.EqualsNoCase(u"cancel"))
        return kCancel;
    for (size_t i = 0; i < content.keys.size(); ++i) {
        if (content.keys[i].EqualsNoCase(m_language)) {
            selection = int(i);
            return kOk;
        }
    }
    // Reached only when no key matched: the known keys are joined, as in "en, de", to show what
    // would have worked.
    String known;
    for (const String& key : content.keys)
        known += (known.IsEmpty() ? String() : String(u", ")) + key;
    Platform::DebugOutput("launcher: no language " + m_language.ToUtf8() + " (the title has "
        + (known.IsEmpty() ? std::string("none") : known.ToUtf8()) + ")\n");
    m_wrongAnswer = true;
    return kCancel;
}

int HeadlessDialogToolkit::RunTextDialog(const TextDialogContent& content)
{
    if (m_agreement.EqualsNoCase(u"accept"))
        return kOk;
    // The hint is for a missing answer; other refusals return kCancel silently.
    if (m_agreement.IsEmpty())
        Platform::DebugOutput("launcher: the licence agreement was not accepted (answer eula=accept to accept it)\n");
    return kCancel;
}

void HeadlessDialogToolkit::ShowMessageBox(const String& caption, const String& text)
{
    std::string line = caption.IsEmpty() ? text.ToUtf8() : caption.ToUtf8() + ": " + text.ToUtf8();
    Platform::DebugOutput("launcher: " + line + "\n");
}

} // namespace KOLVO
