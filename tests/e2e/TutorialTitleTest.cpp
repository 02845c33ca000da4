// The tutorial of docs/titles.md as a title: its scripts and texts are the
// tutorial's own blocks, its tables are made with loctable, it checks clean
// and it plays to its end under scripted input, in both its languages.
#include "E2ESupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

std::string TitleFolder()
{
    return SourcePath("tests/titles/Tutorial");
}

// The fenced blocks of the tutorial section, in order.
std::vector<std::string> TutorialBlocks()
{
    std::istringstream page(ReadText(SourcePath("docs/titles.md")));
    std::vector<std::string> blocks;
    bool inTutorial = false, inBlock = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("## ", 0) == 0)
            inTutorial = line.rfind("## Tutorial", 0) == 0;
        else if (inTutorial && line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            if (inBlock)
                blocks.emplace_back();
        } else if (inTutorial && inBlock)
            blocks.back() += line + "\n";
    }
    return blocks;
}

} // namespace

TEST(TutorialTitle, ItsFilesAreTheTutorialsBlocks)
{
    std::vector<std::string> blocks = TutorialBlocks();
    ASSERT_GE(blocks.size(), 7u);
    EXPECT_EQ(ReadText(TitleFolder() + "/Start.ini"), blocks[1]);
    EXPECT_EQ(ReadText(TitleFolder() + "/data/Screens.ini"), blocks[2] + "\n" + blocks[3] + "\n" + blocks[4]);
    EXPECT_EQ(ReadText(TitleFolder() + "/tables/Hello.txt"), blocks[5]);
    EXPECT_EQ(ReadText(TitleFolder() + "/tables/DA/Hello.txt"), blocks[6]);
}

TEST(TutorialTitle, ItsTablesAreMadeItChecksCleanAndItPlaysToItsEnd)
{
    TempFolder scratch;
    std::string title = scratch / "Hello";
    fs::copy(TitleFolder(), title, fs::copy_options::recursive);
    fs::remove(title + "/data/Hello.loc");
    fs::remove(title + "/data/Text/DA/Hello.loc");
    for (const auto& [text, table] : { std::pair<std::string, std::string> { "tables/Hello.txt", "data/Hello.loc" },
             { "tables/DA/Hello.txt", "data/Text/DA/Hello.loc" } }) {
        ProgramRun made = RunProgram("loctable", { "make", title + "/" + text, title + "/" + table }, scratch.Path());
        ASSERT_EQ(made.status, 0) << made.output;
    }
    ProgramRun diff = RunProgram(
        "loctable", { "diff", title + "/data/Hello.loc", title + "/data/Text/DA/Hello.loc" }, scratch.Path());
    EXPECT_EQ(diff.status, 0) << diff.output;

    std::string start = title + "/Start.ini";
    ProgramRun check = RunProgram("player", { "--check", start }, scratch.Path());
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, start + ": no problems found\n");

    // English first, then Danish as the launcher would choose it.
    std::map<std::string, Image> welcome;
    for (const std::string& language : { std::string(), std::string("DA") }) {
        SCOPED_TRACE(language.empty() ? "no language" : language);
        std::string data = scratch / ("data" + language);
        std::string user = data + "/KOLVO Company/Hello Tutorial/UserData.ini";
        if (!language.empty())
            WriteFile(user, "Language=" + language + "\r\n");
        std::vector<std::string> arguments = HeadlessOptions(data);
        arguments.insert(arguments.end(),
            { "--frames", "1000", "--input", title + "/input.txt", "--screenshots", data + "/shots", start });
        ProgramRun play = RunProgram("player", arguments, scratch.Path());
        EXPECT_EQ(play.status, 0) << play.output;
        // The movie's end ends the title long before the frames run out.
        std::map<uint64_t, std::string> shots = Screenshots(data + "/shots");
        ASSERT_FALSE(shots.empty());
        EXPECT_LT(shots.rbegin()->first, 300u);
        EXPECT_NE(ReadText(user).find("[Hello]\r\nWatched=yes"), std::string::npos) << ReadText(user);
        ASSERT_TRUE(ReadPNG(ShotAt(shots, 9), welcome[language]));
    }
    EXPECT_TRUE(welcome[""].rgb != welcome["DA"].rgb) << "the Danish texts are not shown";
}

// A title written from the reference alone: the checkbox's state is read
// back from the user's settings at the next run (with a Get action, since
// the first run has no setting yet), the timer ticks once started, and the
// inner graph's end ends the title.
TEST(TutorialTitle, ATitleFromTheReferenceKeepsItsCheckboxAcrossRuns)
{
    TempFolder scratch;
    std::string title = scratch / "Remembered";
    fs::copy(SourcePath("tests/titles/Remembered"), title, fs::copy_options::recursive);
    fs::create_directories(title + "/data");
    fs::copy_file(TitleFolder() + "/data/Pointer.bmp", title + "/data/Pointer.bmp");
    fs::copy_file(SourcePath("tests/media/fixtures/pcm16.wav"), title + "/data/Beep.wav");
    std::string start = title + "/Start.ini";
    ProgramRun check = RunProgram("player", { "--check", start }, scratch.Path());
    EXPECT_EQ(check.output, start + ": no problems found\n");

    std::string data = scratch / "data";
    std::string user = data + "/KOLVO Company/Remembered/UserData.ini";
    // The same click checks the box on the first run and, the box being
    // checked from the setting, unchecks it on the second.
    for (const char* kept : { "Music=1", "Music=0" }) {
        SCOPED_TRACE(kept);
        std::vector<std::string> arguments = HeadlessOptions(data);
        arguments.insert(arguments.end(), { "--trace", "--frames", "1000", "--input", title + "/input.txt", start });
        ProgramRun play = RunProgram("player", arguments, scratch.Path());
        EXPECT_EQ(play.status, 0) << play.output;
        EXPECT_NE(play.output.find("Message from \"Clock\" to \"Waiting\": Tick"), std::string::npos) << play.output;
        EXPECT_NE(play.output.find("Enter the state \"Done\""), std::string::npos) << play.output;
        EXPECT_NE(ReadText(user).find(std::string("[Prefs]\r\n") + kept), std::string::npos) << ReadText(user);
    }
}
