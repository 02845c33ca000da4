#pragma once

#include "dialogs/DialogCanvas.h"
#include "dialogs/DialogForm.h"
#include "dialogs/DialogToolkit.h"

#include <memory>

namespace KOLVO {

class DialogDropList;
class DialogTable;
class DialogTextView;

// Dialog units, as the dialog templates measure: a quarter of the font's
// average character width across, an eighth of its height down.
class DialogUnits {
public:
    explicit DialogUnits(GlyphSource& glyphs);
    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    DialogRect Rect(int x, int y, int width, int height) const { return { X(x), Y(y), X(width), Y(height) }; }

private:
    int m_baseX;
    int m_baseY;
};

// The language dialog (150 x 79 units): the prompt, the drop-down list of
// languages with the given entry selected, OK (the default) and Cancel.
struct LanguageForm {
    std::unique_ptr<DialogForm> form;
    DialogDropList* list { nullptr };
};
LanguageForm BuildLanguageForm(const ListDialogContent& content, int selection, GlyphSource& glyphs);

// The agreement dialog (216 x 228 units): the text above Accept (the
// default) and Decline. The form's kOk is Accept.
struct AgreementForm {
    std::unique_ptr<DialogForm> form;
    DialogTextView* text { nullptr };
};
AgreementForm BuildAgreementForm(const TextDialogContent& content, GlyphSource& glyphs);

// The title library (340 x 200 units): the table of titles above Play (the
// default: Enter and a double click on a row), Forget (Delete) and Close
// (Escape), or the content's empty text when there are no rows.
struct TableForm {
    std::unique_ptr<DialogForm> form;
    DialogTable* table { nullptr };
};
TableForm BuildTableForm(const TableDialogContent& content, GlyphSource& glyphs);

} // namespace KOLVO
