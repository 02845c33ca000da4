#include "StorageTestSupport.h"

#include "storage/TarnFile.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

namespace fs = std::filesystem;

class TrnToolTest : public ::testing::Test {
protected:
    // Runs trn with the arguments; standard error goes to Errors().
    int Trn(const std::string& arguments)
    {
        std::string command
            = BinaryPath("bin/trn") + " " + arguments + " >" + (folder / "out.txt") + " 2>" + (folder / "err.txt");
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() { return ReadText(folder / "err.txt"); }
    std::string Output() { return ReadText(folder / "out.txt"); }
    std::string Quoted(const std::string& name) { return "'" + (folder / name) + "'"; }

    void MakeTree()
    {
        WriteFile(folder / "tree/Menu.bmp", "menu");
        WriteFile(folder / "tree/Empty.bin", "");
        WriteFile(folder / "tree/Sub/Deep/Note.txt", "deep note");
        WriteFile(folder / "tree/Sub/Gr\xc3\xbc\xc3\x9f\x65 \xd0\x96.txt", "non-ascii");
        WriteFile(folder / "tree/Sub/big.bin", std::string(200000, 'b') + "end");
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
    ASSERT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("out")), 0) << Errors();
    EXPECT_EQ(std::system(("diff -r " + Quoted("tree") + " " + Quoted("out")).c_str()), 0);
    // Times are kept in 100 ns units.
    auto written = fs::last_write_time(folder / "out/Sub/Deep/Note.txt");
    auto original = fs::last_write_time(folder / "tree/Sub/Deep/Note.txt");
    EXPECT_LT(std::chrono::abs(written - original), std::chrono::microseconds(1));

    ASSERT_EQ(Trn("list " + Quoted("t.trn")), 0);
    EXPECT_EQ(Output(),
        "Empty Folder/\nEmpty.bin\nMenu.bmp\nSub/\nSub/Deep/\nSub/Deep/Note.txt\nSub/Gr\xc3\xbc\xc3\x9f\x65 "
        "\xd0\x96.txt\nSub/big.bin\nSub/\xc3\x9cmlaut/\n");
    ASSERT_EQ(Trn("list -l " + Quoted("t.trn") + " sub/deep"), 0);
    EXPECT_NE(Output().find("-rws-            9  "), std::string::npos) << Output();

    ASSERT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("part") + " Sub/Deep Menu.bmp"), 0) << Errors();
    EXPECT_EQ(ReadText(folder / "part/Sub/Deep/Note.txt"), "deep note");
    EXPECT_EQ(ReadText(folder / "part/Menu.bmp"), "menu");
    EXPECT_FALSE(fs::exists(folder / "part/Sub/big.bin"));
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
        bad[at] ^= 0x20;
        WriteFile(folder / "bad.trn", bad);
        RefPointer<TarnFile> archive(new TarnFile());
        bool opens = archive->OpenArchive(NativePath(folder / "bad.trn"), kOpenRead, false);
        EXPECT_FALSE(opens && archive->Verify()) << "byte " << at;
    }
    std::vector<uint8_t> bad = good;
    bad[bad.size() - 40] ^= 1;
    WriteFile(folder / "bad.trn", bad);
    EXPECT_EQ(Trn("verify " + Quoted("bad.trn")), 1);
    EXPECT_NE(Errors().find("bad.trn: damaged chunk (1,5)"), std::string::npos) << Errors();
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
    WriteFile(folder / "t.trn", bytes);
    fs::create_directories(folder / "target");
    EXPECT_EQ(Trn("extract " + Quoted("t.trn") + " " + Quoted("target")), 1);
    std::string errors = Errors();
    for (const Case& c : cases)
        EXPECT_NE(errors.find(std::string(c.hostile) + ": refused"), std::string::npos) << c.hostile << "\n" << errors;
    EXPECT_EQ(ReadText(folder / "target/safe.txt"), "safe");
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        written.push_back(fs::relative(entry.path(), folder.Path()).string());
    for (const std::string& name : written)
        EXPECT_EQ(name.find("evil"), std::string::npos) << name;
}

TEST_F(TrnToolTest, UsageAndErrors)
{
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
    Trn("--help");
    EXPECT_NE(Output().find("trn extract ARCHIVE DIR [PATH...]"), std::string::npos);
}

} // namespace
} // namespace KOLVO::Testing
