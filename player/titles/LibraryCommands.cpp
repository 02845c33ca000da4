/*
 * Runs the player's title-library commands, each as one pass over its own TitleLibrary: load the
 * settings file, read or change the titles in memory, and save where something changed. A path
 * goes through ProbeTitle before it is noted, so one that holds no title does not reach the file.
 * Load has to come before Note and Save, because Save writes the whole file from memory and would
 * otherwise drop the titles already in it.
 */
#include "titles/LibraryCommands.h"

#include "dialogs/DialogToolkit.h"
#include "titles/LibraryWindow.h"
#include "titles/TitleLibrary.h"
#include "titles/TitleProbe.h"

#include <cstdio>

namespace KOLVO {

namespace {

int Fail(const String& text)
{
    std::fprintf(stderr, "player: %s\n", text.ToUtf8().c_str());
    return 1;
}

} // namespace

int ListLibrary()
{
    TitleLibrary library;
    if (!library.Load())
        return Fail(library.Problem());
    // ListedTitles also probes the mounted discs, so the output can hold rows that the settings
    // file does not.
    for (const LibraryTitle& title : ListedTitles(library))
        std::printf("%s\t%s\n", title.name.ToUtf8().c_str(), title.location.ToUtf8().c_str());
    return 0;
}

int AddToLibrary(const std::string& path)
{
    LibraryTitle title;
    String problem;
    if (!ProbeTitle(String::FromUtf8(path), title, problem))
        return Fail(String(u"cannot add ") + String::FromUtf8(path) + u": " + problem);
    // Set after the probe, which fills in location, name and languages but leaves the source as it
    // was.
    title.source = LibraryTitle::Source::Added;
    TitleLibrary library;
    if (!library.Load())
        return Fail(library.Problem());
    library.Note(title);
    if (!library.Save())
        return Fail(String(u"cannot save ") + library.FileName() + u": " + library.Problem());
    std::printf("%s\t%s\n", title.name.ToUtf8().c_str(), title.location.ToUtf8().c_str());
    return 0;
}

int ShowLibrary(const std::vector<std::string>& playerOptions, const std::string& dataFolder)
{
    TitleLibrary library;
    if (!library.Load())
        return Fail(library.Problem());
    std::unique_ptr<DialogToolkit> toolkit = CreateWindowDialogToolkit("player", true);
    LibraryWindow window(*toolkit, library, playerOptions, dataFolder);
    if (window.Run() != 0)
        return Fail(String(u"the title library cannot be shown: ") + String::FromUtf8(window.Problem())
            + u" (player --list prints it, player START_SCRIPT plays a title)");
    return 0;
}

std::vector<std::string> LibraryPlayerOptions(const std::vector<std::string>& arguments)
{
    std::vector<std::string> options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Drops the option together with its value: "--media", "x", "y" leaves only "y". When
        // --media comes last, the extra step just ends the loop.
        if (arguments[i] == "--media") {
            ++i;
            continue;
        }
        options.push_back(arguments[i]);
    }
    return options;
}

void NotePlayedTitle(const std::string& startArgument)
{
    LibraryTitle title;
    String problem;
    // The play does not depend on the note, so a failed probe or load returns without a message.
    if (!ProbeTitle(String::FromUtf8(startArgument), title, problem))
        return;
    title.source = LibraryTitle::Source::Played;
    TitleLibrary library;
    if (!library.Load())
        return;
    library.Note(title);
    // No choice of the user's is lost when the note cannot be kept: the
    // title plays on, and the library shows it once a later save succeeds.
    library.Save();
}

} // namespace KOLVO
