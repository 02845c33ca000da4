#pragma once

namespace KOLVO {

class DialogToolkit;
class LocHelper;

// The language dialog: the languages in a list with the current one
// selected, its texts in the current language. A short-lived object of the
// start-up; borrows the helper and the toolkit.
class CNewLauncherDlg {
public:
    CNewLauncherDlg(LocHelper& helper, DialogToolkit& toolkit);
    // True for OK, which makes the chosen language current.
    bool DoModal();

private:
    LocHelper& m_helper;
    DialogToolkit& m_toolkit;
};

// The licence agreement dialog: the agreement text with Accept and Decline,
// in the current language. Borrows the helper and the toolkit.
class EULA {
public:
    EULA(LocHelper& helper, DialogToolkit& toolkit);
    // True for Accept, which records the acceptance.
    bool DoModal();

private:
    LocHelper& m_helper;
    DialogToolkit& m_toolkit;
};

} // namespace KOLVO
