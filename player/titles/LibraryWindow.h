#pragma once

#include "dialogs/DialogToolkit.h"
#include "titles/TitleLibrary.h"

#include <string>
#include <vector>

namespace KOLVO {

// The title library's window: a row for each title the user has (played
// before, added, or on a mounted disc) with its name, language folders and
// location. Enter or a double click plays the selected title (through its
// launcher's language and agreement steps when it has a launcher and they
// were never answered), and the window waits hidden until it ends; Delete
// forgets it. Borrows the toolkit and the library.
class LibraryWindow : public TableDialogActions {
public:
    // playerOptions go to every title it plays; dataFolder is the
    // application-data folder given to the player, if any.
    LibraryWindow(
        DialogToolkit& toolkit, TitleLibrary& library, std::vector<std::string> playerOptions, std::string dataFolder);

    // 0 when the window was shown and closed; 1, with Problem() saying why,
    // when it could not be shown.
    int Run();
    const std::string& Problem() const { return m_problem; }

    void Activate(int row, TableDialogContent& content) override;
    void Delete(int row, TableDialogContent& content) override;

private:
    struct Row {
        LibraryTitle title;
        bool mounted { false };
    };
    void Refresh(TableDialogContent& content);
    // Starts the program and waits for it; false when it cannot be started.
    bool RunAndWait(const std::vector<std::string>& arguments);

    DialogToolkit& m_toolkit;
    TitleLibrary& m_library;
    std::vector<std::string> m_playerOptions;
    std::string m_dataFolder;
    std::vector<Row> m_rows;
    std::string m_problem;
};

// The library's rows as they are listed: the titles played or added, then
// the mounted discs that hold a title and were not forgotten.
std::vector<LibraryTitle> ListedTitles(const TitleLibrary& library);

} // namespace KOLVO
