#pragma once

#include "core/Containers.h"
#include "core/String.h"

#include <memory>
#include <string>
#include <vector>

namespace KOLVO {

// What the language dialog shows: a prompt over a list, OK and Cancel.
struct ListDialogContent {
    String caption;
    String prompt;
    String okText;
    String cancelText;
    // The entries' texts, and beside them the keys an unattended answer
    // names them by (the language codes).
    BasicArray<String> labels;
    BasicArray<String> keys;
};

// What the agreement dialog shows: read-only text with Accept and Decline.
struct TextDialogContent {
    String caption;
    String text;
    String acceptText;
    String declineText;
};

// What the title library shows: rows of texts in columns, buttons that act
// on the selected row, and one that closes the window.
struct TableDialogContent {
    String caption;
    BasicArray<String> columns;
    // Each column's share of the width.
    std::vector<int> shares;
    BasicArray<BasicArray<String>> rows;
    String activateText;
    String deleteText;
    String closeText;
    // Shown in place of the rows when there are none.
    String emptyText;
};

// What the table dialog's row buttons do. The dialog stays open after each
// and shows the content's rows as the action leaves them.
class TableDialogActions {
public:
    virtual ~TableDialogActions() = default;
    // Enter, a double click or the first button, on a row; the window is
    // hidden while the action runs.
    virtual void Activate(int row, TableDialogContent& content) = 0;
    // Delete or the second button.
    virtual void Delete(int row, TableDialogContent& content) = 0;
};

// Runs modal dialogs and message boxes: in a window, or answered without
// one. A program borrows its toolkit for its whole run.
class DialogToolkit {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kActivate = 3;
    static constexpr int kDelete = 4;

    virtual ~DialogToolkit() = default;
    // kOk or kCancel. On entry selection is the entry to show selected (-1
    // for none); on kOk it is the chosen entry, possibly still -1.
    virtual int RunListDialog(const ListDialogContent& content, int& selection) = 0;
    // kOk for Accept; kCancel for Decline or a closed dialog.
    virtual int RunTextDialog(const TextDialogContent& content) = 0;
    virtual void ShowMessageBox(const String& caption, const String& text) = 0;
    // Shows the table until the user closes it; a toolkit that cannot show
    // one closes it at once.
    virtual void RunTableDialog(TableDialogContent& content, TableDialogActions& actions) { }
    // Why the dialogs could not be shown (no display, no font), or empty;
    // a dialog that could not be shown answers kCancel.
    virtual std::string Unavailable() const { return std::string(); }
};

// The toolkit that shows the dialogs in windows on the display; messages
// that cannot be shown go to standard error after the program's name. A
// toolkit lasting with its program leaves the display's libraries loaded to
// the end, as a player's window does, so what they keep stays theirs to the
// leak checker instead of an unloaded library's.
std::unique_ptr<DialogToolkit> CreateWindowDialogToolkit(const char* program, bool lastingWithProgram = false);

} // namespace KOLVO
