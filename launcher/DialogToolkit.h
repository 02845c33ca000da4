#pragma once

#include "core/Containers.h"
#include "core/String.h"

#include <memory>
#include <string>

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

// Runs the launcher's modal dialogs and message boxes: in a window, or
// answered without one. The launcher borrows its toolkit for its whole run.
class DialogToolkit {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    virtual ~DialogToolkit() = default;
    // kOk or kCancel. On entry selection is the entry to show selected (-1
    // for none); on kOk it is the chosen entry, possibly still -1.
    virtual int RunListDialog(const ListDialogContent& content, int& selection) = 0;
    // kOk for Accept; kCancel for Decline or a closed dialog.
    virtual int RunTextDialog(const TextDialogContent& content) = 0;
    virtual void ShowMessageBox(const String& caption, const String& text) = 0;
    // Why the dialogs could not be shown (no display, no font), or empty;
    // a dialog that could not be shown answers kCancel.
    virtual std::string Unavailable() const { return std::string(); }
};

// The toolkit that shows the dialogs in windows on the display.
std::unique_ptr<DialogToolkit> CreateWindowDialogToolkit();

} // namespace KOLVO
