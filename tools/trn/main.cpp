// trn: packs, lists, extracts and verifies ".trn" archives.
#include "TrnCommands.h"
#include "storage/StorageRegistration.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A raw string, so its quotes and backslashes need no escapes. The exit codes and options it
// describes are those handled below, so both change together.
const char* const kUsageText = R"(Usage: trn COMMAND ARGUMENTS...

Packs, lists, extracts and verifies the .trn archives of titles.

  trn create ARCHIVE DIR
      Packs the folder tree DIR (names, attributes and the creation, access
      and write times of every file) into the new archive ARCHIVE, replacing
      any file of that name, and reads the result back to check it.
  trn list [-l] ARCHIVE [PATH]
      Prints the entries of the archive, or of the folder PATH inside it,
      one per line; folders end in "/". With -l a header line names the
      columns and each line also shows the attributes (d folder, r readable,
      w writable, s stored, h hidden), the size and the three times (UTC).
  trn extract ARCHIVE DIR [PATH...]
      Writes the entries (or only the named files and folders) below DIR,
      creating it when missing, and restores the files' times. Nothing is
      written outside DIR: an entry whose name holds "/", "\", "..", a drive
      letter or a leading separator, and an entry whose place below DIR is
      held by a symbolic link or by something other than what the entry is,
      are refused with a message and nothing is written for them. A file is
      written as a new file that replaces any earlier one, so no link (hard
      or symbolic) is ever written through; names are matched ignoring A-Z
      case, as the player matches them.
  trn verify ARCHIVE
      Checks every checksum of the archive and that its contents can be read;
      on success says how many checksums, files, bytes and folders it checked.
  trn -h, --help
      Shows this text.
  trn -V, --version
      Shows the version.

Exit status: 0 success, 1 failure (one line on standard error names the
file and the problem), 2 wrong usage.
)";

// Prints the problem with a pointer to the help, not the whole text, and returns the code for
// wrong usage so that main can return it directly.
int Usage(const char* problem)
{
    std::fprintf(stderr, "trn: %s\nRun 'trn --help' for the usage.\n", problem);
    return KOLVO::Trn::kUsage;
}

} // namespace

int main(int argc, char** argv)
{
    // Skips the program's name, so the counts checked below include the command: "verify a.trn"
    // has 2.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("no command given");
    const std::string command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsageText, stdout);
        return KOLVO::Trn::kSuccess;
    }
    if (command == "--version" || command == "-V") {
        std::printf("trn %s\n", KOLVO_VERSION);
        return KOLVO::Trn::kSuccess;
    }
    // Needed before a command turns its arguments into storage paths. Help and version are
    // answered earlier and do not depend on it.
    if (!KOLVO::RegisterStorageFactories()) {
        std::fprintf(stderr, "trn: cannot set up the storage tree\n");
        return KOLVO::Trn::kFailure;
    }
    if (command == "create") {
        if (args.size() != 3)
            return Usage("create takes ARCHIVE and DIR");
        return KOLVO::Trn::Create(args[1], args[2]);
    }
    if (command == "list") {
        // The option is recognised only straight after the command; elsewhere "-l" is taken as an
        // archive or path name.
        bool details = args.size() > 1 && args[1] == "-l";
        // The archive's place in args. For "list -l a.trn Data" it is 2, so 3 or 4 arguments are
        // accepted and the path is args[3]; without -l it is 1, and 2 or 3 are accepted.
        size_t first = details ? 2 : 1;
        if (args.size() < first + 1 || args.size() > first + 2)
            return Usage("list takes [-l] ARCHIVE [PATH]");
        // A missing PATH is passed as an empty string, for which List starts at the archive's
        // root.
        return KOLVO::Trn::List(args[first], args.size() > first + 1 ? args[first + 1] : std::string(), details);
    }
    if (command == "extract") {
        if (args.size() < 3)
            return Usage("extract takes ARCHIVE, DIR and optional PATHs");
        // The check above guarantees at least three arguments, so begin() + 3 is at most end().
        // With no PATH the selection is empty, and Extract takes that as the whole archive.
        return KOLVO::Trn::Extract(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    }
    if (command == "verify") {
        if (args.size() != 2)
            return Usage("verify takes ARCHIVE");
        return KOLVO::Trn::Verify(args[1]);
    }
    // The temporary string lasts until Usage has returned, so the pointer stays valid while it
    // prints.
    return Usage(("unknown command '" + command + "'").c_str());
}
