#pragma once

#include "titles/LibraryTitle.h"

#include "storage/Path.h"

#include <vector>

namespace KOLVO {

// The titles the user has played or added, kept in "KOLVO Company/
// Library.ini" below the application-data folder and saved whole like the
// other settings files; it also remembers the mounted discs the user asked
// it to forget. A plain value of whoever shows or changes the library.
class TitleLibrary {
public:
    // The settings file's name in the maker's folder.
    static constexpr const char16_t* kFileName = u"Library.ini";

    // Reads the file; a missing file is an empty library. False, with
    // Problem() saying why, when there is no application-data folder.
    bool Load();
    // Writes the file; false, with Problem() saying why, when it cannot.
    bool Save();

    const std::vector<LibraryTitle>& Titles() const { return m_titles; }
    // Adds the title, or brings the one at its location up to date (a title
    // added by hand stays so when it is played); a forgotten location is
    // remembered again. A start script inside a known title's folder or
    // image is that title, and a title's folder stands for its start script.
    void Note(const LibraryTitle& title);
    // Forgets the title at the location; true when there was one. A disc
    // that is mounted shows again only once it is played or added.
    bool Forget(const String& location, bool mounted);
    bool IsForgotten(const String& location) const;
    // Whether a title of the library is this one: at its location, or the
    // same title named by its folder (or image) and by a start script in it.
    bool Knows(const LibraryTitle& title) const;

    const String& Problem() const { return m_problem; }
    // Where the file is, for messages.
    String FileName() const;

private:
    Path FilePath(bool create);

    std::vector<LibraryTitle> m_titles;
    std::vector<String> m_forgotten;
    String m_problem;
};

} // namespace KOLVO
