/*
 * Fills the contents of the launcher's two modal dialogs with localized texts, lets the toolkit
 * run them and hands the answer to the LocHelper. The language dialog changes only the helper's
 * current language, which the caller saves later. Texts come from the current language, so the
 * agreement must run second to appear in the language just chosen.
 */
#include "CNewLauncherDlg.h"

#include "LocHelper.h"
#include "dialogs/DialogToolkit.h"

namespace KOLVO {

namespace {

String Text(LocHelper& helper, const char16_t* table, const char16_t* key)
{
    String text;
    helper.LocalizedText(table, key, text);
    return text;
}

} // namespace

CNewLauncherDlg::CNewLauncherDlg(LocHelper& helper, DialogToolkit& toolkit)
    : m_helper(helper)
    , m_toolkit(toolkit)
{
}

bool CNewLauncherDlg::DoModal()
{
    ListDialogContent content;
    content.caption = Text(m_helper, LocHelper::kAppTable, u"Name");
    content.prompt = Text(m_helper, LocHelper::kLauncherTable, u"SELECTLANG");
    content.okText = Text(m_helper, LocHelper::kLauncherTable, u"OK");
    content.cancelText = Text(m_helper, LocHelper::kLauncherTable, u"CANCEL");
    BasicArray<LocHelper::Language> languages = m_helper.BuildLanguageList();
    int selection = -1;
    // Labels, keys and languages are filled in the same order, so the index the toolkit gives back
    // also indexes languages. It stays -1 when no code equals the current one.
    for (size_t i = 0; i < languages.size(); ++i) {
        content.labels.push_back(languages[i].name);
        content.keys.push_back(languages[i].code);
        if (selection < 0 && languages[i].code == m_helper.CurrentLanguage())
            selection = int(i);
    }
    if (m_toolkit.RunListDialog(content, selection) != DialogToolkit::kOk)
        return false;
    // With nothing selected the current language stays in force.
    if (selection >= 0 && size_t(selection) < languages.size())
        m_helper.SelectLanguage(languages[size_t(selection)].code);
    return true;
}

EULA::EULA(LocHelper& helper, DialogToolkit& toolkit)
    : m_helper(helper)
    , m_toolkit(toolkit)
{
}

bool EULA::DoModal()
{
    TextDialogContent content;
    content.caption = Text(m_helper, LocHelper::kAppTable, u"Name");
    content.acceptText = Text(m_helper, LocHelper::kLauncherTable, u"ACCEPT");
    content.declineText = Text(m_helper, LocHelper::kLauncherTable, u"DECLINE");
    // The edit control breaks lines at carriage return and line feed.
    content.text = Text(m_helper, LocHelper::kAppTable, u"EULA").ReplaceAll(u"\n", u"\r\n");
    if (m_toolkit.RunTextDialog(content) != DialogToolkit::kOk)
        return false;
    // The result is not tested here: SaveLanguage, which the start-up calls next, writes the same
    // settings again and stops the run on failure.
    m_helper.AcceptEula();
    return true;
}

} // namespace KOLVO
