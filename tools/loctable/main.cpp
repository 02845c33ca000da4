// loctable: the localized text tables (".loc") of titles as text, and back.
#include "LocTableCommands.h"
#include "storage/StorageRegistration.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A raw string, so the \t, \xNN and quotes in it print as written; main sends it through fputs,
// where a percent sign has no special meaning.
const char* const kUsageText = R"(Usage: loctable COMMAND ARGUMENTS...

Turns the localized text tables (.loc) of titles into text and back, and
compares their keys.

  loctable dump [--codepage N] TABLE.loc
      Prints the table as UTF-8 text: a line per key, a tab, then the text.
      Tabs, line breaks and backslashes in keys and texts are written \t, \n
      (\r) and \\; a byte that is no character is written \xNN. The texts of
      a version-1 table are 8-bit text in a code page: that of the language
      the table's folder is named after (Text/RU/Menu.loc: 1251), else 1252,
      unless --codepage says which.
  loctable make TEXT TABLE.loc [--version 1|2]
      Writes the table from such a text, and only when all of it is good.
      Version 2 (the default) keeps texts in UTF-8; version 1 in the code
      page. A table dumped and made again has the same bytes.
  loctable diff A.loc B.loc
      Lists the keys one table has and the other lacks, as "only in A.loc:
      KEY": what a translation still has to do.
  loctable -h | --help | -V | --version

Lines of the text that start with "#" keep what the table's bytes need
besides its keys: "#version TEXT" (the version as written), "#codepage N",
"#empty" (a file of no bytes), "#shadowed KEY<tab>TEXT" (a key an earlier
one of the same name hides from the player), "#tail BYTES" (bytes after the
last pair that the player never reads) and "#truncated N" (the file lacks
its last N zero bytes). "# " starts a comment; a key that starts with "#"
is written \#.

Exit status: 0 success, 1 failure (one line on standard error names the
file, the line and the problem; for diff: the keys differ), 2 wrong usage
(for diff: a table cannot be read).
)";

// Returns the wrong-usage code, so main can end a bad command line with a single return. The
// message goes to standard error and stays out of a dumped table on standard output.
int Usage(const char* problem)
{
    std::fprintf(stderr, "loctable: %s\nRun 'loctable --help' for the usage.\n", problem);
    return KOLVO::Loc::kUsage;
}

} // namespace

int main(int argc, char** argv)
{
    // Leaves out the program's own name: args[0] is the command, and args.size() counts it too.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("no command given");
    const std::string command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsageText, stdout);
        return KOLVO::Loc::kSuccess;
    }
    if (command == "--version" || command == "-V") {
        std::printf("loctable %s\n", KOLVO_VERSION);
        return KOLVO::Loc::kSuccess;
    }
    // Comes after help and version, which thus still answer when the storage tree cannot be set
    // up, and before the commands that work on tables.
    if (!KOLVO::RegisterStorageFactories()) {
        std::fprintf(stderr, "loctable: cannot set up the storage tree\n");
        return KOLVO::Loc::kFailure;
    }
    if (command == "dump") {
        // Dump receives 0 when the command line names no code page.
        uint32_t codePage = 0;
        if (args.size() == 4 && args[1] == "--codepage") {
            try {
                // std::stoul throws when the argument does not start with a number or the number
                // does not fit; both cases end as wrong usage.
                codePage = uint32_t(std::stoul(args[2]));
            } catch (...) {
                return Usage("--codepage takes a number, as 1252");
            }
            // Cuts out the option and its number: "dump --codepage 1251 Menu.loc" becomes "dump
            // Menu.loc", so one count check and args[1] serve both forms.
            args.erase(args.begin() + 1, args.begin() + 3);
        }
        if (args.size() != 2)
            return Usage("dump takes [--codepage N] TABLE.loc");
        return KOLVO::Loc::Dump(args[1], codePage);
    }
    if (command == "make") {
        // Stays empty without the option, which is not the same as asking for version 2.
        std::string version;
        if (args.size() == 5 && args[3] == "--version") {
            version = args[4];
            if (version != "1" && version != "2")
                return Usage("--version takes 1 or 2");
            // The option counts only behind both file names. "make a.txt b.loc --version 1"
            // shrinks to its first three arguments; with the option elsewhere all five remain and
            // the count check below refuses them.
            args.resize(3);
        }
        if (args.size() != 3)
            return Usage("make takes TEXT TABLE.loc [--version 1|2]");
        return KOLVO::Loc::Make(args[1], args[2], version);
    }
    if (command == "diff") {
        if (args.size() != 3)
            return Usage("diff takes A.loc B.loc");
        return KOLVO::Loc::Diff(args[1], args[2]);
    }
    // The joined string lives until Usage has returned, so its c_str() stays valid for the call.
    return Usage(("unknown command \"" + command + "\"").c_str());
}
