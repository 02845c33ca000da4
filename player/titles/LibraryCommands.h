#pragma once

#include <string>
#include <vector>

namespace KOLVO {

// The player's title-library commands; each returns the exit code after
// telling the user, in one line, what went wrong.

// player --list: a line per title, its name, a tab and where it is.
int ListLibrary();
// player --add PATH: a title's folder, start script, mounted disc or image.
int AddToLibrary(const std::string& path);
// player without a start script: the library's window. The options are
// given to every title it plays.
int ShowLibrary(const std::vector<std::string>& playerOptions, const std::string& dataFolder);
// The options of a player started without a start script that the titles
// its library plays get too: all but the library's own.
std::vector<std::string> LibraryPlayerOptions(const std::vector<std::string>& arguments);
// Remembers the title the player started on, for the library; a library
// that cannot be saved leaves the play as it is.
void NotePlayedTitle(const std::string& startArgument);

} // namespace KOLVO
