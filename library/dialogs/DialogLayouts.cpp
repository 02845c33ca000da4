/*
 * Builds the forms of three dialogs from their texts, with positions in dialog units so that the
 * layout grows with the font. The order of the Add() calls is the tab order. Each result pairs the
 * form with a plain pointer to its main control; the form owns that control, so the pointer is
 * good only while the form lives.
 */
#include "dialogs/DialogLayouts.h"

#include "dialogs/DialogButton.h"
#include "dialogs/DialogDropList.h"
#include "dialogs/DialogTable.h"
#include "dialogs/DialogTextView.h"

#include <algorithm>

namespace KOLVO {

DialogUnits::DialogUnits(GlyphSource& glyphs)
{
    // The template font's base units: the average width of the 52 Latin
    // letters, rounded, and the line height.
    int total = 0;
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        total += glyphs.Glyph(c).advance + glyphs.Glyph(c + 32).advance;
    // total / 26 is twice the average of the 52 widths, so adding 1 and halving rounds it: a total
    // of 390 gives 15, then 8 for an average of 7.5. The lower bound of 1 keeps the units from
    // collapsing to zero.
    m_baseX = std::max(1, (total / 26 + 1) / 2);
    m_baseY = std::max(1, glyphs.LineHeight());
}

LanguageForm BuildLanguageForm(const ListDialogContent& content, int selection, GlyphSource& glyphs)
{
    DialogUnits du(glyphs);
    LanguageForm result;
    result.form = std::make_unique<DialogForm>(du.X(150), du.Y(79));
    DialogForm& form = *result.form;
    form.Add(std::make_unique<DialogStatic>(du.Rect(7, 7, 136, 16), content.prompt));
    // At a line height of 10 the 13 units come to 16 pixels, which the minimum below raises to 18.
    DialogRect field = du.Rect(7, 26, 136, 13);
    // The field's height follows the font so that its text never clips.
    field.height = std::max(field.height, glyphs.LineHeight() + 8);
    auto list = std::make_unique<DialogDropList>(field, form.Height() - 2, glyphs.LineHeight());
    for (const String& label : content.labels)
        list->AddEntry(label);
    list->SetSelection(selection);
    // The pointer has to come from Add(), since the move leaves list empty.
    result.list = form.Add(std::move(list));
    form.Add(std::make_unique<DialogButton>(du.Rect(39, 58, 50, 14), content.okText, DialogForm::kOk));
    form.Add(std::make_unique<DialogButton>(du.Rect(93, 58, 50, 14), content.cancelText, DialogForm::kCancel));
    form.SetDefaultCommand(DialogForm::kOk);
    form.SetFocus(result.list);
    return result;
}

AgreementForm BuildAgreementForm(const TextDialogContent& content, GlyphSource& glyphs)
{
    DialogUnits du(glyphs);
    AgreementForm result;
    result.form = std::make_unique<DialogForm>(du.X(216), du.Y(228));
    DialogForm& form = *result.form;
    result.text = form.Add(std::make_unique<DialogTextView>(du.Rect(7, 7, 202, 191), content.text, glyphs));
    form.Add(std::make_unique<DialogButton>(du.Rect(52, 207, 50, 14), content.acceptText, DialogForm::kOk));
    form.Add(std::make_unique<DialogButton>(du.Rect(114, 207, 50, 14), content.declineText, DialogForm::kCancel));
    // The text view does not take Enter, so Enter pressed while reading comes here and accepts.
    form.SetDefaultCommand(DialogForm::kOk);
    // The text has the focus, as the edit control is first in tab order, so
    // the arrow keys scroll it at once.
    form.SetFocus(result.text);
    return result;
}

TableForm BuildTableForm(const TableDialogContent& content, GlyphSource& glyphs)
{
    DialogUnits du(glyphs);
    TableForm result;
    result.form = std::make_unique<DialogForm>(du.X(340), du.Y(200));
    DialogForm& form = *result.form;
    auto table = std::make_unique<DialogTable>(
        du.Rect(7, 7, 326, 164), glyphs.LineHeight(), DialogToolkit::kActivate, DialogToolkit::kDelete);
    table->SetColumns(content.columns, content.shares);
    table->SetEmptyText(content.emptyText);
    table->SetRows(content.rows);
    result.table = form.Add(std::move(table));
    form.Add(std::make_unique<DialogButton>(du.Rect(175, 179, 50, 14), content.activateText, DialogToolkit::kActivate));
    form.Add(std::make_unique<DialogButton>(du.Rect(229, 179, 50, 14), content.deleteText, DialogToolkit::kDelete));
    form.Add(std::make_unique<DialogButton>(du.Rect(283, 179, 50, 14), content.closeText, DialogForm::kCancel));
    // The table takes Enter itself while a row is selected; with no rows the key falls to this
    // default, so the form can end with kActivate while Selection() is -1.
    form.SetDefaultCommand(DialogToolkit::kActivate);
    form.SetFocus(result.table);
    return result;
}

} // namespace KOLVO
