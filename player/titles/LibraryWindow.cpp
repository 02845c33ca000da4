/*
 * Shows the library as a table and plays or forgets the chosen row. Run fills the table and hands
 * control to the toolkit together with this object, whose Activate and Delete take a row number.
 * That number indexes m_rows, which Refresh rebuilds in the same order as content.rows, so the two
 * must change together. For a valid row both actions end in a Refresh, and row numbers from before
 * it no longer hold.
 */
#include "titles/LibraryWindow.h"

#include "core/Platform.h"
#include "core/Process.h"
#include "storage/Config.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "titles/TitleProbe.h"

namespace KOLVO {

namespace {

// Whether the title's launcher would still ask for a language or the
// agreement, which the player alone never does.
bool LauncherStepsPending(const LibraryTitle& title)
{
    // Each failure to reach or load the title's settings counts as pending, so the launcher runs
    // and can ask. Only a non-empty Language together with an EULA of exactly "yes" lets the
    // player start directly.
    RefPointer<Directory> data = GetFolder(kFolderApplicationData);
    if (!data)
        return true;
    Path path(data.Get(), String());
    Config settings;
    if (!path.Navigate(String(u"KOLVO Company/") + title.name + u"/UserData.ini") || !path.IsFile()
        || !settings.Load(path, false))
        return true;
    String language, agreement;
    settings.GetValue(String(), String(u"Language"), language);
    settings.GetValue(String(), String(u"EULA"), agreement);
    return language.IsEmpty() || agreement != String(u"yes");
}

} // namespace

std::vector<LibraryTitle> ListedTitles(const TitleLibrary& library)
{
    std::vector<LibraryTitle> titles = library.Titles();
    for (const std::string& folder : RemovableMediaFolders()) {
        String location = String::FromUtf8(folder);
        // A forgotten disc is treated like one already listed, and known is tested before the
        // probe, so neither has its start script parsed again. The loop goes over titles rather
        // than the library, which also covers discs added earlier in this pass.
        bool known = library.IsForgotten(location);
        for (const LibraryTitle& title : titles)
            known = known || title.location == location;
        LibraryTitle found;
        String problem;
        // A disc played by the start script on it is listed once, as played.
        if (known || !ProbeTitle(location, found, problem) || library.Knows(found))
            continue;
        found.source = LibraryTitle::Source::Mounted;
        titles.push_back(found);
    }
    return titles;
}

LibraryWindow::LibraryWindow(
    DialogToolkit& toolkit, TitleLibrary& library, std::vector<std::string> playerOptions, std::string dataFolder)
    : m_toolkit(toolkit)
    , m_library(library)
    , m_playerOptions(std::move(playerOptions))
    , m_dataFolder(std::move(dataFolder))
{
}

void LibraryWindow::Refresh(TableDialogContent& content)
{
    // The rows come from the file as it is now, so titles noted meanwhile by another player
    // process appear. Load replaces the lists in memory, so a change that was not saved is dropped
    // here.
    m_library.Load();
    m_rows.clear();
    content.rows.clear();
    for (const LibraryTitle& title : ListedTitles(m_library)) {
        m_rows.push_back({ title, title.source == LibraryTitle::Source::Mounted });
        content.rows.push_back({ title.name, title.languages, title.location });
    }
}

int LibraryWindow::Run()
{
    TableDialogContent content;
    content.caption = u"KOLVO titles";
    content.columns = { String(u"Title"), String(u"Languages"), String(u"Where") };
    content.shares = { 4, 2, 7 };
    content.activateText = u"Play";
    content.deleteText = u"Forget";
    content.closeText = u"Close";
    content.emptyText = u"No titles yet: play one, or add one with player --add PATH.";
    Refresh(content);
    m_toolkit.RunTableDialog(content, *this);
    // Whether the dialog could be shown is known only after the call: an empty text means that it
    // was.
    if (!m_toolkit.Unavailable().empty()) {
        m_problem = m_toolkit.Unavailable();
        return 1;
    }
    return 0;
}

bool LibraryWindow::RunAndWait(const std::vector<std::string>& arguments)
{
    // Activate passes an empty program name when no launcher is found; that fails here without
    // starting a process.
    return !arguments.empty() && !arguments[0].empty() && StartProcess(arguments, std::string(), m_dataFolder, true);
}

void LibraryWindow::Activate(int row, TableDialogContent& content)
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    LibraryTitle title;
    String problem, launcherFolder;
    // The title is probed again because it may have moved, or its disc may be gone, since the rows
    // were built. The probe also sets launcherFolder, which stays empty for a title without a
    // launcher.
    if (!ProbeTitle(m_rows[size_t(row)].title.location, title, problem, &launcherFolder)) {
        m_toolkit.ShowMessageBox(content.caption, problem);
        Refresh(content);
        return;
    }
    std::vector<std::string> arguments;
    // The launcher gets the folder it was found under rather than the title's location, and none
    // of the player options. The player gets those options first and the title's location last.
    if (!launcherFolder.IsEmpty() && LauncherStepsPending(title)) {
        arguments = { FindProgram("launcher"), "--folder", launcherFolder.ToUtf8() };
        if (!m_dataFolder.empty())
            arguments.insert(arguments.end(), { "--data-dir", m_dataFolder });
    } else {
        arguments = { Platform::ProgramFolder() + "/player" };
        arguments.insert(arguments.end(), m_playerOptions.begin(), m_playerOptions.end());
        arguments.push_back(title.location.ToUtf8());
    }
    if (!RunAndWait(arguments))
        m_toolkit.ShowMessageBox(content.caption,
            String(u"Cannot start ") + String::FromUtf8(arguments[0].empty() ? "the launcher" : arguments[0]));
    Refresh(content);
}

void LibraryWindow::Delete(int row, TableDialogContent& content)
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    // A reference into m_rows, so it must not be used after Refresh, which clears them.
    const Row& chosen = m_rows[size_t(row)];
    // A disc that stays mounted would show again unless it is remembered
    // as forgotten.
    bool mounted = chosen.mounted;
    // The row's flag tells only how the title was listed. One that was played from a disc's own
    // folder is listed as Played, and this loop is what finds that its disc is mounted.
    for (const std::string& folder : RemovableMediaFolders())
        mounted = mounted || String::FromUtf8(folder) == chosen.title.location;
    if (m_library.Forget(chosen.title.location, mounted) && !m_library.Save())
        m_toolkit.ShowMessageBox(
            content.caption, String(u"Cannot save ") + m_library.FileName() + u": " + m_library.Problem());
    Refresh(content);
}

} // namespace KOLVO
