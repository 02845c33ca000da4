/*
 * Runs the trn program on small trees in a scratch folder and judges it by exit status, captured
 * output and the files it leaves. The usual path is to write files below tree, pack them with
 * create, perhaps alter the archive or plant something in the output folder, then run verify or
 * extract and compare. A run overwrites the captured output of the run before, so Output() and
 * Errors() must be read before the next Trn(). Altered archives are also opened in process through
 * TarnFile.
 */
#include "StorageTestSupport.h"

#include "storage/TarnFile.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace KOLVO::Testing {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each starts with an empty scratch folder. The
// captured out.txt and err.txt lie beside tree, not inside it, so packing or comparing tree does
// not pick them up.
class TrnToolTest : public ::testing::Test {
protected:
    // Runs trn with the arguments; standard error goes to Errors().
    int Trn(const std::string& arguments) { return RunProgram("bin/trn", arguments, folder.Path()); }
    std::string Errors() { return ReadText(folder / "err.txt"); }
    std::string Output() { return ReadText(folder / "out.txt"); }
    // A shell reads the arguments, so the quotes keep a path one word. A name with a single quote
    // in it would end the quoting early.
    std::string Quoted(const std::string& name) { return "'" + (folder / name) + "'"; }

    // The verify message and the listing in the first test depend on this tree: 4 + 0 + 9 + 9 +
    // 200003 = 200025 bytes in 5 files, and 4 folders below the top. A change here must be carried
    // over to both.
    void MakeTree()
    {
        WriteFile(folder / "tree/Menu.bmp", "menu");
        WriteFile(folder / "tree/Empty.bin", "");
        WriteFile(folder / "tree/Sub/Deep/Note.txt", "deep note");
        // The letter e is written as \x65 because a hex escape takes in every hex digit that
        // follows, so a plain e would become part of \x9f.
        WriteFile(folder / "tree/Sub/Gr\xc3\xbc\xc3\x9f\x65 \xd0\x96.txt", "non-ascii");
        WriteFile(folder / "tree/Sub/big.bin", std::string(200000, 'b') + "end");
        // A folder without files comes back only if the archive records folders themselves, not
        // just the paths of files.
        fs::create_directories(folder / "tree/Empty Folder");
        fs::create_directories(folder / "tree/Sub/\xc3\x9cmlaut");
    }

    TempFolder folder;
};

TEST_F(TrnToolTest, CreateThenExtractGivesBackTheTree)
{
    MakeTree();
    ASSERT_EQ(Trn("create " + Quoted("t.trn") + " " + Quoted("tree")), 0) << Errors();
    EXPECT_EQ(Trn("verify " + Quoted("t.trn")), 0) << Errors();
    // Success says what was checked: the checksums, then what they cover.
    EXPECT_NE(Output().find("t.trn: ok: "), std::string::npos) << Output();
    EXPECT_NE(Output().find(" checksums good; 5 files (200025 bytes) in 4 folders readable\n"), std::string::npos)
        << Output();
    ASSERT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("out")), 0) << Errors();
    // diff -r exits with 0 only when contents agree and neither side has an extra name, so it
    // covers empty folders too.
    EXPECT_EQ(std::system(("diff -r " + Quoted("tree") + " " + Quoted("out")).c_str()), 0);
    // Times are kept in 100 ns units.
    auto written = fs::last_write_time(folder / "out/Sub/Deep/Note.txt");
    auto original = fs::last_write_time(folder / "tree/Sub/Deep/Note.txt");
    // Rounding to such a unit can shift a finer time by up to 100 ns, so the test allows less than
    // 1 microsecond instead of asking for equality.
    EXPECT_LT(std::chrono::abs(written - original), std::chrono::microseconds(1));

    ASSERT_EQ(Trn("list " + Quoted("t.trn")), 0);
    // The expected order is by byte value, not by alphabet: the space of "Empty Folder" comes
    // before the dot of "Empty.bin", and G (0x47) before b (0x62) before 0xC3.
    EXPECT_EQ(Output(),
        "Empty Folder/\nEmpty.bin\nMenu.bmp\nSub/\nSub/Deep/\nSub/Deep/Note.txt\nSub/Gr\xc3\xbc\xc3\x9f\x65 "
        "\xd0\x96.txt\nSub/big.bin\nSub/\xc3\x9cmlaut/\n");
    // The path is given in lower case on purpose: it must find Sub/Deep, and the 9 below is the
    // length of "deep note".
    ASSERT_EQ(Trn("list -l " + Quoted("t.trn") + " sub/deep"), 0);
    EXPECT_NE(Output().find("-rws-            9  "), std::string::npos) << Output();
    // The columns are named over the first line, and only with -l.
    EXPECT_EQ(
        Output().rfind("attrs         size  created (UTC)        accessed (UTC)       written (UTC)        name\n", 0),
        0u)
        << Output();
    ASSERT_EQ(Trn("list -l " + Quoted("t.trn") + " Menu.bmp"), 0);
    EXPECT_EQ(Output().rfind("attrs ", 0), 0u) << Output();
    ASSERT_EQ(Trn("list " + Quoted("t.trn") + " Menu.bmp"), 0);
    EXPECT_EQ(Output(), "Menu.bmp\n");

    ASSERT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("part") + " Sub/Deep Menu.bmp"), 0) << Errors();
    EXPECT_EQ(ReadText(folder / "part/Sub/Deep/Note.txt"), "deep note");
    EXPECT_EQ(ReadText(folder / "part/Menu.bmp"), "menu");
    EXPECT_FALSE(fs::exists(folder / "part/Sub/big.bin"));
    // A path argument is looked up among the archive's entries, so one that climbs out is simply
    // not found, although ../tree does exist on disk.
    EXPECT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("part") + " ../tree"), 1);
    EXPECT_NE(Errors().find("no such entry"), std::string::npos);
}

TEST_F(TrnToolTest, AnyChangedByteFailsVerification)
{
    WriteFile(folder / "tree/a.txt", "alpha");
    WriteFile(folder / "tree/Sub/b.txt", "beta");
    ASSERT_EQ(Trn("create " + Quoted("t.trn") + " " + Quoted("tree")), 0) << Errors();
    std::vector<uint8_t> good = ReadFile(folder / "t.trn");
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bad = good;
        // Flipping 0x20 turns an ASCII letter into its other case, so a damaged name that a lookup
        // ignoring case would still accept must be caught as well.
        bad[at] ^= 0x20;
        WriteFile(folder / "bad.trn", bad);
        RefPointer<TarnFile> archive(new TarnFile());
        bool opens = archive->OpenArchive(NativePath(folder / "bad.trn"), kOpenRead, false);
        // Damage may show at either step: a refused open is enough, and Verify() is then not
        // called.
        EXPECT_FALSE(opens && archive->Verify()) << "byte " << at;
    }
    std::vector<uint8_t> bad = good;
    bad[bad.size() - 40] ^= 1;
    WriteFile(folder / "bad.trn", bad);
    EXPECT_EQ(Trn("verify " + Quoted("bad.trn")), 1);
    EXPECT_NE(Errors().find("bad.trn: damaged chunk (1,5)"), std::string::npos) << Errors();
    // The search works because the file content stands in the archive as plain bytes; "beta" is
    // the content of Sub/b.txt, which the message must name.
    std::string data = ReadText(folder / "t.trn");
    bad = good;
    bad[data.find("beta")] ^= 1;
    WriteFile(folder / "bad.trn", bad);
    EXPECT_EQ(Trn("verify " + Quoted("bad.trn")), 1);
    EXPECT_NE(Errors().find("damaged chunk (1,4)"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("(Sub/b.txt)"), std::string::npos) << Errors();
}

TEST_F(TrnToolTest, ExtractRefusesNamesThatLeaveTheTarget)
{
    // Each placeholder is as long as its hostile name, such as AAAAAAA and ../evil with 7
    // characters, so the name can be overwritten in place without moving anything else in the
    // archive.
    struct Case {
        const char* placeholder;
        const char* hostile;
    } cases[] = {
        { "AAAAAAA", "../evil" },
        { "BBBBBB", "C:evil" },
        { "CCCCCC", "x\\evil" },
        { "DDDDD", "/evil" },
        { "EE", ".." },
    };
    for (const Case& c : cases)
        WriteFile(folder / ("tree/" + std::string(c.placeholder)), "hostile");
    WriteFile(folder / "tree/safe.txt", "safe");
    ASSERT_EQ(Trn("create " + Quoted("t.trn") + " " + Quoted("tree")), 0) << Errors();
    std::vector<uint8_t> bytes = ReadFile(folder / "t.trn");
    for (const Case& c : cases) {
        // Names are searched and patched as 16-bit characters with the high byte first, so "EE"
        // becomes the bytes 00 45 00 45.
        std::string from, to;
        for (const char* p = c.placeholder; *p; ++p)
            from += std::string(1, '\0') + *p;
        for (const char* p = c.hostile; *p; ++p)
            to += std::string(1, '\0') + *p;
        std::string text(bytes.begin(), bytes.end());
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << c.placeholder;
        std::copy(to.begin(), to.end(), bytes.begin() + ptrdiff_t(at));
    }
    // No checksum is adjusted after the patching, so the test also requires extract to go on and
    // judge each name by itself.
    WriteFile(folder / "t.trn", bytes);
    fs::create_directories(folder / "target");
    EXPECT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("target")), 1);
    std::string errors = Errors();
    for (const Case& c : cases)
        EXPECT_NE(errors.find(std::string(c.hostile) + ": refused"), std::string::npos) << c.hostile << "\n" << errors;
    EXPECT_EQ(ReadText(folder / "target/safe.txt"), "safe");
    // The whole scratch folder is searched, because ../evil would land beside target and not in
    // it. Paths are taken relative to it, so that an "evil" in the build path itself does not
    // count.
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        written.push_back(fs::relative(entry.path(), folder.Path()).string());
    for (const std::string& name : written)
        EXPECT_EQ(name.find("evil"), std::string::npos) << name;
}

// Everything below a folder, as (path, kind, content or link target, inode),
// without following links: what must stay as it was.
std::vector<std::string> Snapshot(const std::string& top)
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        std::string line = fs::relative(entry.path(), top).string() + " ";
        // lstat describes a link itself, not its target. The inode makes a file that was replaced
        // by an equal one show up as a change.
        struct stat info;
        ::lstat(entry.path().c_str(), &info);
        // Links must be tested first, since is_directory() follows them and would report a link to
        // a folder as a folder.
        if (entry.is_symlink())
            line += "link " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            line += "folder";
        else
            line += "file " + ReadText(entry.path()) + " " + std::to_string(info.st_ino);
        lines.push_back(line);
    }
    // Directory iteration has no fixed order, so two snapshots can be compared only after sorting.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// An output folder planted with links to the outside: file links, dangling
// links, folder links (at the top and deeper) and hard links. Extraction
// writes nothing outside, says which entries it refused, and writes the rest.
TEST_F(TrnToolTest, ExtractWritesNothingThroughLinksPlantedInTheTarget)
{
    WriteFile(folder / "tree/a.txt", "new a");
    WriteFile(folder / "tree/dangling.txt", "new dangling");
    WriteFile(folder / "tree/hard.txt", "new hard");
    WriteFile(folder / "tree/sub/b.txt", "new b");
    WriteFile(folder / "tree/deep/inner/c.txt", "new c");
    WriteFile(folder / "tree/Folder.txt", "new folder");
    WriteFile(folder / "tree/pipe.txt", "new pipe");
    WriteFile(folder / "tree/plain/d.txt", "new d");
    WriteFile(folder / "tree/safe.txt", "safe");
    ASSERT_EQ(Trn("create " + Quoted("t.trn") + " " + Quoted("tree")), 0) << Errors();

    WriteFile(folder / "outside/victim.txt", "victim");
    WriteFile(folder / "outside/hard-victim.txt", "hard victim");
    WriteFile(folder / "outside/dir/keep.txt", "keep");
    fs::create_directories(folder / "outside/deeper/inner");
    fs::create_directories(folder / "o/deep");
    // A link's target is resolved from the folder that holds the link, so this one leads to
    // outside/victim.txt; the link in o/deep below needs one more step up.
    fs::create_symlink("../outside/victim.txt", folder / "o/a.txt");
    // The target does not exist, so a plain create-and-write through this link would make
    // created.txt outside.
    fs::create_symlink("../outside/created.txt", folder / "o/dangling.txt");
    // Both names share one inode, so truncating and writing o/hard.txt would change the file
    // outside without any link to notice.
    fs::create_hard_link(folder / "outside/hard-victim.txt", folder / "o/hard.txt");
    fs::create_symlink("../outside/dir", folder / "o/sub");
    fs::create_symlink("../../outside/deeper/inner", folder / "o/deep/inner");
    fs::create_directories(folder / "o/Folder.txt");
    // Opening a pipe for writing waits for a reader, so an extraction that tried it would hang
    // instead of failing.
    ASSERT_EQ(::mkfifo((folder / "o/pipe.txt").c_str(), 0600), 0);
    WriteFile(folder / "o/plain", "a file where a folder goes");
    std::vector<std::string> before = Snapshot(folder / "outside");

    EXPECT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("o")), 1);
    // The selected paths go the same way.
    EXPECT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("o") + " sub/b.txt deep/inner/c.txt a.txt"), 1);
    EXPECT_EQ(Snapshot(folder / "outside"), before);
    EXPECT_FALSE(fs::exists(folder / "outside/created.txt"));

    // The run with selected paths replaced err.txt, so the whole archive is extracted again to get
    // every refusal in one text.
    Trn("extract " + Quoted("t.trn") + " " + Quoted("o"));
    std::string errors = Errors();
    // For a blocked folder the refusal names the folder, not the files below it: "sub" and not
    // "sub/b.txt".
    const std::string held = ": refused: its place is held by ";
    for (const std::string& line :
        { "a.txt" + held + "a symbolic link", "dangling.txt" + held + "a symbolic link",
            "sub" + held + "a symbolic link", "deep/inner" + held + "a symbolic link", "Folder.txt" + held + "a folder",
            "pipe.txt" + held + "something that is neither a file nor a folder", "plain" + held + "a file" })
        EXPECT_NE(errors.find(line + "\n"), std::string::npos) << line << "\n" << errors;
    // What was refused is left as it was; the rest is written, a hard link
    // replaced by a new file instead of written through.
    EXPECT_TRUE(fs::is_symlink(folder / "o/a.txt"));
    EXPECT_EQ(ReadText(folder / "o/hard.txt"), "new hard");
    EXPECT_EQ(ReadText(folder / "outside/hard-victim.txt"), "hard victim");
    EXPECT_EQ(ReadText(folder / "o/safe.txt"), "safe");
    EXPECT_TRUE(fs::is_fifo(folder / "o/pipe.txt"));
    // No temporary is left beside the refused or the written entries.
    for (const auto& entry : fs::recursive_directory_iterator(folder / "o"))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

// Extracting again over an earlier extraction replaces its files in place,
// the names matched ignoring case as the player matches them.
TEST_F(TrnToolTest, ExtractingOverAnEarlierTreeReplacesItsFiles)
{
    WriteFile(folder / "tree/Data/Menu.bmp", "menu");
    WriteFile(folder / "tree/Read.me", "new");
    ASSERT_EQ(Trn("create " + Quoted("t.trn") + " " + Quoted("tree")), 0) << Errors();
    WriteFile(folder / "o/DATA/MENU.BMP", "old menu");
    WriteFile(folder / "o/Read.me", "old");
    // Mode 0444 keeps an ordinary user from opening the file for writing, while replacing it takes
    // write permission only on its folder.
    ASSERT_EQ(::chmod((folder / "o/Read.me").c_str(), 0444), 0);
    ASSERT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("o")), 0) << Errors();
    EXPECT_EQ(ReadText(folder / "o/DATA/MENU.BMP"), "menu");
    EXPECT_FALSE(fs::exists(folder / "o/Data"));
    EXPECT_EQ(ReadText(folder / "o/Read.me"), "new");
}

TEST_F(TrnToolTest, UsageAndErrors)
{
    // Wrong usage gives status 2 and a failed operation 1. An empty message matches any text. The
    // shell empties err.txt before trn starts, so the list case meets an existing file of no
    // bytes.
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    } cases[] = {
        { "", 2, "no command" },
        { "--help", 0, "" },
        { "frobnicate", 2, "unknown command" },
        { "create only-one", 2, "create takes" },
        { "verify " + Quoted("missing.trn"), 1, "missing.trn: no such archive" },
        { "list " + Quoted("err.txt"), 1, "not an archive" },
        { "create " + Quoted("x.trn") + " " + Quoted("no-such-folder"), 1, "no such folder" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trn(c.arguments), c.status) << c.arguments;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.arguments << ": " << Errors();
    }
    // Help is run again because later cases in the loop have overwritten its output.
    Trn("--help");
    EXPECT_NE(Output().find("trn extract ARCHIVE DIR [PATH...]"), std::string::npos);
    for (const char* version : { "--version", "-V" }) {
        EXPECT_EQ(Trn(version), 0) << version;
        EXPECT_EQ(Output(), std::string("trn ") + KOLVO_VERSION + "\n") << version;
    }
}

} // namespace
} // namespace KOLVO::Testing
