#pragma once

#include "dialogs/DialogToolkit.h"

namespace KOLVO {

// Answers the dialogs without a display, from the answers of the command
// line: the language by its code (or "cancel"), the agreement by "accept"
// or "decline". Message boxes go to standard error. A plain value of the
// entry.
class HeadlessDialogToolkit : public DialogToolkit {
public:
    // An empty language answer keeps the language shown selected; an empty
    // agreement answer declines, since nobody has read it.
    HeadlessDialogToolkit(const String& languageAnswer, const String& agreementAnswer);

    int RunListDialog(const ListDialogContent& content, int& selection) override;
    int RunTextDialog(const TextDialogContent& content) override;
    void ShowMessageBox(const String& caption, const String& text) override;

    // Whether an answer named a language the title does not have.
    bool HadWrongAnswer() const { return m_wrongAnswer; }

private:
    String m_language;
    String m_agreement;
    bool m_wrongAnswer { false };
};

} // namespace KOLVO
