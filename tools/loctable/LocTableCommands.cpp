/*
 * Carries out the dump, make and diff commands on table files and gives back their exit status.
 * Dump and Diff go through Load, which reads a file and parses its bytes; Make goes the other way,
 * from a text file through MakeTable and WriteTable to SaveFile. Errors go to standard error
 * through Problem, whose result the commands return directly.
 */
#include "LocTableCommands.h"

#include "LocTable.h"
#include "LocText.h"

#include "core/String.h"
#include "core/TextEncoding.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "storage/SaveFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace KOLVO::Loc {

namespace {

// An empty file counts as read: copying nothing sets the fail bit of the string stream, not of in,
// and bytes comes out empty.
bool ReadFile(const std::string& name, std::string& bytes)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return !in.bad();
}

int Problem(const std::string& file, const std::string& text, int status = kFailure)
{
    std::fprintf(stderr, "loctable: %s: %s\n", file.c_str(), text.c_str());
    return status;
}

bool Load(const std::string& name, Table& table, std::string& problem)
{
    std::string bytes;
    if (!ReadFile(name, bytes)) {
        problem = "cannot be read";
        return false;
    }
    if (!ReadTable(bytes, table, problem))
        return false;
    return true;
}

// A table in a folder named after a language ("Text/RU/Menu.loc") is in
// that language's code page.
uint32_t FolderCodePage(const std::string& name)
{
    // "Text/RU/Menu.loc" gives "RU". A name without a folder gives an empty string, and a code
    // page outside the known list falls back to the default.
    std::string folder = std::filesystem::path(name).parent_path().filename().string();
    uint32_t codePage = TextEncoding::CodePageOf(String::FromUtf8(folder));
    return KnownCodePage(codePage) ? codePage : kDefaultCodePage;
}

} // namespace

int Dump(const std::string& name, uint32_t codePage)
{
    Table table;
    std::string problem;
    if (!Load(name, table, problem))
        return Problem(name, problem);
    std::string text = DumpText(table, codePage ? codePage : FolderCodePage(name));
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The bytes may still be in the buffer after fwrite, so the flush decides the status.
    return std::fflush(stdout) == 0 ? kSuccess : Problem("standard output", "cannot be written");
}

int Make(const std::string& textName, const std::string& tableName, const std::string& version)
{
    std::string text;
    if (!ReadFile(textName, text))
        return Problem(textName, "cannot be read");
    Table table;
    unsigned line = 0;
    std::string problem;
    // The output file is not touched until the whole text has been accepted. A line of 0 means the
    // problem belongs to no single line, so the file name is then printed alone.
    if (!MakeTable(text, version, table, line, problem))
        return Problem(line ? textName + ":" + std::to_string(line) : textName, problem);
    std::string bytes = WriteTable(table);
    // Written whole or not at all, as the player's own settings are.
    std::error_code ignored;
    // A relative name is resolved against the current folder and its "." and ".." parts are folded
    // away before the conversion; this overload reports an error instead of throwing.
    std::string absolute = std::filesystem::absolute(tableName, ignored).lexically_normal().string();
    Path path;
    String reason;
    if (!path.Navigate(NativeToStoragePath(String::FromUtf8(absolute))))
        return Problem(tableName, "its folder does not exist");
    if (!SaveFile(path, bytes.data(), bytes.size(), reason))
        return Problem(tableName, "cannot be written: " + reason.ToUtf8());
    return kSuccess;
}

int Diff(const std::string& firstName, const std::string& secondName)
{
    Table first, second;
    std::string problem;
    // Status 1 already means that the tables differ, so an unreadable table gives 2.
    if (!Load(firstName, first, problem))
        return Problem(firstName, problem, kUsage);
    if (!Load(secondName, second, problem))
        return Problem(secondName, problem, kUsage);
    bool differ = false;
    // Lists the visible keys of one table that the other lacks. Texts are not compared, and a
    // shadowed key neither counts as present nor is listed. With Start and Quit against START and
    // Help, the two calls list Quit, then Help.
    auto report = [&](const Table& from, const Table& against, const std::string& name) {
        for (const Entry& entry : from.entries) {
            if (entry.shadowed)
                continue;
            bool found = false;
            for (const Entry& other : against.entries)
                found = found || (!other.shadowed && SameKey(other.key, entry.key));
            if (!found) {
                std::printf("only in %s: %s\n", name.c_str(), EscapeKey(entry.key).c_str());
                differ = true;
            }
        }
    };
    report(first, second, firstName);
    report(second, first, secondName);
    std::fflush(stdout);
    return differ ? kFailure : kSuccess;
}

} // namespace KOLVO::Loc
