// The text form of localized text tables: every table the player reads
// comes back byte for byte, the text form says what the player reads, and
// bad text is refused in one line that names its line.
#include "LocTable.h"
#include "LocText.h"

#include "core/String.h"
#include "core/TextEncoding.h"
#include "storage/TextLocale.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const char* text, size_t size)
{
    return std::string(text, size);
}

#define TABLE(literal) Bytes(literal, sizeof(literal) - 1)

// Dumps and makes the table again through the library; the bytes that come
// back, or a note of what failed.
std::string RoundTrip(const std::string& bytes, uint32_t codePage = Loc::kDefaultCodePage)
{
    Loc::Table table;
    std::string problem;
    if (!Loc::ReadTable(bytes, table, problem))
        return "read: " + problem;
    std::string text = Loc::DumpText(table, codePage);
    Loc::Table again;
    unsigned line = 0;
    if (!Loc::MakeTable(text, std::string(), again, line, problem))
        return "make, line " + std::to_string(line) + ": " + problem + "\n" + text;
    return Loc::WriteTable(again);
}

// What the player reads of the table, as key and text pairs.
std::vector<std::pair<std::string, std::string>> PlayerView(const std::string& bytes)
{
    TextLocale::Table table;
    std::vector<std::pair<std::string, std::string>> view;
    if (!bytes.empty() && TextLocale::Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), table))
        for (const auto& [key, text] : table)
            view.emplace_back(key.ToUtf8(), text.ToUtf8());
    return view;
}

// The same view from the text form's reading: the first pair of each key.
std::vector<std::pair<std::string, std::string>> ToolView(const std::string& bytes)
{
    Loc::Table table;
    std::string problem;
    TextLocale::Table sorted;
    if (Loc::ReadTable(bytes, table, problem))
        for (const Loc::Entry& entry : table.entries) {
            String text = Loc::VersionOf(table.version) == 1
                ? String(entry.text.data(), uint32_t(entry.text.size()))
                : DecodeText(entry.text.data(), uint32_t(entry.text.size()), 0);
            if (!entry.shadowed)
                sorted.emplace(String(entry.key.data(), uint32_t(entry.key.size())), text);
        }
    std::vector<std::pair<std::string, std::string>> view;
    for (const auto& [key, text] : sorted)
        view.emplace_back(key.ToUtf8(), text.ToUtf8());
    return view;
}

class LocTableProgram : public ::testing::Test {
protected:
    int Run(const std::string& arguments) { return RunProgram("bin/loctable", arguments, folder.Path()); }
    std::string Output() { return ReadText(folder / "out.txt"); }
    std::string Errors() { return ReadText(folder / "err.txt"); }
    std::string Quoted(const std::string& path) { return "'" + path + "'"; }

    TempFolder folder;
};

} // namespace

// What makes a byte-identical round trip hard, each in a table of its own:
// the version as written, keys the player reads once, bytes it passes over
// at the end, strings left open, and texts that are no clean text.
TEST(LocTable, EveryKindOfTableComesBackWhole)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "an empty file", "" },
        { "a version alone", TABLE("2") },
        { "a version and its zero", TABLE("2\0") },
        { "version 1", TABLE("1\0HELLO\0Hi there\0Title\0The title\0") },
        { "version 2 in UTF-8", TABLE("2\0Name\0\xc3\xa9t\xc3\xa9\0Key\0\xd0\x96\0") },
        { "a hexadecimal version", TABLE("0x2\0Key\0Text\0") },
        { "an octal version", TABLE("01\0Key\0Text\0") },
        { "a version with blanks, a sign and more", TABLE(" +2 and more\0Key\0Text\0") },
        { "keys the player reads once", TABLE("2\0Key\0first\0KEY\0second\0key\0third\0Other\0x\0") },
        { "a tail of one byte", TABLE("2\0Key\0Text\0a") },
        { "a tail of three bytes with zeros", TABLE("2\0Key\0Text\0a\0b") },
        { "a tail after the version", TABLE("2\0ab\0") },
        { "a last text without its zero", TABLE("2\0Key\0Text") },
        { "a last key without its zero", TABLE("2\0Long key") },
        { "a last empty text without its zero", TABLE("2\0Key\0") },
        { "empty keys and texts", TABLE("2\0\0text of no key\0key of no text\0\0\0\0") },
        { "blanks, tabs, line breaks and backslashes", TABLE("2\0 a\tb \0line\r\none\\two\tthree \0") },
        { "a key that starts with #", TABLE("2\0#version\0not a directive\0# note\0nor a comment\0") },
        { "version-2 texts that are not UTF-8", TABLE("2\0Bad\0\xff\xfe\xc3(\xed\xa0\x80\xf4\x90\x80\x80\0") },
        { "controls in texts", TABLE("2\0Bell\0\x07\x7f\xc2\x85\0") },
        { "version-1 texts of the code page", TABLE("1\0Caf\xe9\0Caf\xe9 cr\xe8me\0Euro\0\x80 5\0") },
        { "version-1 bytes the code page lacks", TABLE("1\0Gap\0\x81\x8d\x8f\x90\x9d\0") },
        { "keys above ASCII", TABLE("1\0V\xe6lg\0Choose\0") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RoundTrip(c.bytes), c.bytes);
        EXPECT_EQ(ToolView(c.bytes), PlayerView(c.bytes));
    }
}

// Random tables of every length up to a few pairs: the reading agrees with
// the player's, and the text form gives the bytes back.
TEST(LocTable, RandomTablesComeBackWhole)
{
    std::mt19937 random(19);
    const std::string alphabet = TABLE("\0\0\0abAB#\\\t\n\r \x80\xc3\xa9\xe9\xff\x7f");
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = round % 2 ? "1" : "2";
        if (round % 3)
            bytes += '\0';
        size_t length = random() % 24;
        for (size_t i = 0; i < length; ++i)
            bytes += alphabet[random() % alphabet.size()];
        ASSERT_EQ(RoundTrip(bytes), bytes) << round;
        ASSERT_EQ(ToolView(bytes), PlayerView(bytes)) << round;
    }
}

TEST(LocTable, VersionOneTextsReadInTheirLanguagesCodePage)
{
    Loc::Table table;
    std::string problem;
    ASSERT_TRUE(Loc::ReadTable(TABLE("1\0Hello\0\xcf\xf0\xe8\xe2\xe5\xf2\0"), table, problem));
    std::string text = Loc::DumpText(table, 1251);
    EXPECT_EQ(text, "#version 1\n#codepage 1251\nHello\t\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n");

    // The same text made as version 2 keeps the letters in UTF-8.
    Loc::Table converted;
    unsigned line = 0;
    ASSERT_TRUE(Loc::MakeTable(text, "2", converted, line, problem)) << problem;
    EXPECT_EQ(Loc::WriteTable(converted), TABLE("2\0Hello\0\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\0"));
}

// Every table in the repository that the player reads comes back byte for
// byte through the program; one it does not read is refused in one line.
TEST_F(LocTableProgram, EveryTableOfTheRepositoryComesBackWhole)
{
    size_t tables = 0;
    // The build folders are not entered: other tests make and remove files
    // there while this walk runs.
    for (auto it = fs::recursive_directory_iterator(SourcePath("")); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && (name == "build" || name == ".git")) {
            it.disable_recursion_pending();
            continue;
        }
        std::string path = entry.path().string();
        if (entry.path().extension() != ".loc")
            continue;
        SCOPED_TRACE(path);
        std::vector<uint8_t> original = ReadFile(path);
        TextLocale::Table read;
        bool readable = original.empty() || TextLocale::Parse(original.data(), original.size(), read);
        int status = Run("dump " + Quoted(path));
        if (!readable) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(
                Errors(), "loctable: " + path + ": its version is not 1 or 2, so the player reads nothing of it\n");
            continue;
        }
        ASSERT_EQ(status, 0) << Errors();
        WriteFile(folder / "table.txt", Output());
        ASSERT_EQ(Run("make " + Quoted(folder / "table.txt") + " " + Quoted(folder / "table.loc")), 0) << Errors();
        EXPECT_EQ(ReadFile(folder / "table.loc"), original);
        ++tables;
    }
    EXPECT_GE(tables, 10u);
}

// Each bad text is refused with one line naming the file and line, and
// leaves the table it was to replace as it was.
TEST_F(LocTableProgram, BadTextIsRefusedInOneLine)
{
    const struct {
        const char* what;
        std::string text;
        unsigned line;
        const char* says;
    } cases[] = {
        { "a missing tab", "#version 2\nOne\tone\nTwo two\n", 3, "has no tab" },
        { "an unknown escape", "One\tone\\q\n", 1, "the escape \"\\q\" is not one of" },
        { "a short \\x", "One\t\\x4\n", 1, "\\x needs two hexadecimal digits" },
        { "a backslash at the end", "One\tone\\\n", 1, "a backslash ends the line" },
        { "a zero byte", "One\to\\x00ne\n", 1, "\\x00 ends a string" },
        { "a duplicate key", "One\tone\nTwo\ttwo\nONE\tagain\n", 3, "the key \"ONE\" is already on line 1" },
        { "a hidden key nothing hides", "One\tone\n#shadowed Two\ttwo\n", 2, "no earlier key hides \"Two\"" },
        { "text that is not UTF-8", "One\tone\nTwo\tt\xe9o\n", 2, "is not UTF-8 text" },
        { "not UTF-8 in version 1 either", "#version 1\nOne\t\xe9\n", 2, "is not UTF-8 text" },
        { "a letter the code page lacks", "#version 1\n#codepage 1252\nOne\t\xd0\x96\n", 3,
            "has no bytes in code page 1252" },
        { "an unknown code page", "#version 1\n#codepage 77\n", 2, "#codepage takes" },
        { "a version the player does not read", "#version 3\nOne\tone\n", 1, "the version \"3\" is not 1 or 2" },
        { "an unknown directive", "#verison 2\n", 1, "\"#verison\" is no directive" },
        { "a second version", "#version 2\n#version 2\n", 2, "a second #version" },
        { "a version after the keys", "One\tone\n#version 2\n", 2, "comes before the first key" },
        { "a key after the tail", "One\tone\n#tail x\nTwo\ttwo\n", 3, "a key after #tail" },
        { "a tail the player would read", "One\tone\n#tail abcd\n", 2, "#tail holds one to three bytes" },
        { "a last pair too short to be read", "One\tone\nA\t\n", 2, "would not read this pair back" },
        { "truncated by two with a text", "One\tone\n#truncated 2\n", 2, "the last text must be empty" },
        { "empty with keys", "#empty\nOne\tone\n", 2, "#empty stands alone" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder / "table.loc", TABLE("2\0Old\0table\0"));
        WriteFile(folder / "table.txt", c.text);
        EXPECT_EQ(Run("make " + Quoted(folder / "table.txt") + " " + Quoted(folder / "table.loc")), 1);
        std::string errors = Errors();
        std::string start = "loctable: " + (folder / "table.txt") + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(errors.rfind(start, 0), 0u) << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        EXPECT_EQ(ReadText(folder / "table.loc"), TABLE("2\0Old\0table\0"));
    }
}

TEST_F(LocTableProgram, MakeWritesTheVersionAsked)
{
    WriteFile(folder / "table.txt", "# a comment\n\nKey\tText\r\n");
    ASSERT_EQ(Run("make " + Quoted(folder / "table.txt") + " " + Quoted(folder / "table.loc")), 0) << Errors();
    EXPECT_EQ(ReadText(folder / "table.loc"), TABLE("2\0Key\0Text\0"));
    ASSERT_EQ(Run("make " + Quoted(folder / "table.txt") + " " + Quoted(folder / "table.loc") + " --version 1"), 0);
    EXPECT_EQ(ReadText(folder / "table.loc"), TABLE("1\0Key\0Text\0"));
    EXPECT_EQ(Run("make " + Quoted(folder / "table.txt") + " " + Quoted(folder / "table.loc") + " --version 3"), 2);
}

// What a translator still has to do: the keys one table has and the other
// lacks, letter case aside, and nothing when they agree.
TEST_F(LocTableProgram, DiffListsTheKeysEitherTableLacks)
{
    WriteFile(folder / "en.loc", TABLE("2\0Play\0Play\0Quit\0Quit\0Help\0Help\0Help\0again\0"));
    WriteFile(folder / "da.loc", TABLE("2\0PLAY\0Spil\0Back\0Tilbage\0"));
    EXPECT_EQ(Run("diff " + Quoted(folder / "en.loc") + " " + Quoted(folder / "da.loc")), 1);
    EXPECT_EQ(Output(),
        "only in " + (folder / "en.loc") + ": Quit\nonly in " + (folder / "en.loc") + ": Help\nonly in "
            + (folder / "da.loc") + ": Back\n");
    EXPECT_EQ(Run("diff " + Quoted(folder / "en.loc") + " " + Quoted(folder / "en.loc")), 0);
    EXPECT_EQ(Output(), "");
    WriteFile(folder / "v3.loc", TABLE("3\0K\0v\0"));
    EXPECT_EQ(Run("diff " + Quoted(folder / "en.loc") + " " + Quoted(folder / "v3.loc")), 2);
    EXPECT_NE(Errors().find("v3.loc: its version is not 1 or 2"), std::string::npos) << Errors();
}

// The demo's tables are made from the texts below its tables folder: each
// text makes the committed table again, byte for byte.
TEST_F(LocTableProgram, TheDemosTablesAreMadeFromTheirTexts)
{
    std::string demo = SourcePath("examples/demo");
    size_t tables = 0;
    for (const auto& entry : fs::recursive_directory_iterator(demo + "/tables")) {
        if (entry.path().extension() != ".txt")
            continue;
        std::string relative = fs::relative(entry.path(), demo + "/tables").replace_extension(".loc").string();
        SCOPED_TRACE(relative);
        ASSERT_EQ(Run("make " + Quoted(entry.path().string()) + " " + Quoted(folder / "made.loc")), 0) << Errors();
        EXPECT_EQ(ReadFile(folder / "made.loc"), ReadFile(demo + "/" + relative));
        ++tables;
    }
    EXPECT_EQ(tables, 7u);
}
