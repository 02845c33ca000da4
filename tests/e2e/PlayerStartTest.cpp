// How the player starts the demo title, and how it refuses titles it cannot
// start: one line on standard error naming what failed.
#include "E2ESupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

std::string DemoStart()
{
    return SourcePath("examples/demo/Start.ini");
}

} // namespace

TEST(DemoCheck, TheDemoTitleHasNoProblems)
{
    TempFolder scratch;
    ProgramRun run = RunProgram("player", { "--check", DemoStart() }, scratch.Path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no problems found"), std::string::npos) << run.output;
}

TEST(PlayerStart, ScriptsThatDoNotParseNameTheirFileAndLine)
{
    // Each case spoils one line of a copy of the demo title.
    struct Case {
        const char* what;
        const char* file;
        const char* line;
        const char* spoiled;
    };
    const Case cases[] = {
        { "an unclosed quote in the start script", "Start.ini", "Size = 640, 480", "Size = 640, \"480" },
        { "an unclosed block comment in the start script", "Start.ini", "[Fonts]", "/* [Fonts]" },
        { "a bad escape in a script the start script names", "data/Screens.ini", "Rate = 250", "Rate = 2\\q50" },
        { "a stray parenthesis in a script the start script names", "data/Screens.ini", "Duration = 3000",
            "Duration = 3000)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        std::string title = scratch / "Title";
        fs::copy(SourcePath("examples/demo"), title, fs::copy_options::recursive);
        std::string file = title + "/" + c.file;
        std::string text = ReadText(file);
        size_t at = text.find(std::string("\n") + c.line + "\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at + 1, std::strlen(c.line), c.spoiled);
        WriteFile(file, text);
        std::string line = "line " + std::to_string(std::count(text.begin(), text.begin() + at + 1, '\n') + 1);

        std::vector<std::string> arguments = HeadlessOptions(scratch / "data");
        arguments.insert(arguments.end(), { "--frames", "10", title + "/Start.ini" });
        ProgramRun run = RunProgram("player", arguments, scratch.Path());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(file), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(line), std::string::npos) << line << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;

        // The check names the same file and line without playing.
        ProgramRun check = RunProgram("player", { "--check", title + "/Start.ini" }, scratch.Path());
        EXPECT_EQ(check.status, 1) << check.output;
        std::string place = file + ":" + line.substr(line.find(' ') + 1) + ":";
        EXPECT_NE(check.output.find(place), std::string::npos) << place << ": " << check.output;
    }
}

TEST(PlayerStart, ASecondCopyOfARunningTitleIsRefused)
{
    TempFolder scratch;
    // The first copy runs on the real clock for at most a minute; it has
    // taken the title's lock once it shows its first frame.
    std::vector<std::string> first { "--headless", "--frames", "6000", "--data-dir", scratch / "first", "--screenshots",
        scratch / "shots", DemoStart() };
    pid_t running = StartProgram("player", first, scratch.Path());
    ASSERT_GT(running, 0);
    while (Screenshots(scratch / "shots").empty() && IsRunning(running))
        usleep(10000);
    ASSERT_TRUE(IsRunning(running)) << "the first copy ended early";

    std::vector<std::string> second = HeadlessOptions(scratch / "second");
    second.insert(second.end(), { "--frames", "10", DemoStart() });
    ProgramRun run = RunProgram("player", second, scratch.Path());
    StopProgram(running);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Another copy of \"KOLVO Demo\" is running"), std::string::npos) << run.output;
    // Refused before it made anything of its own.
    EXPECT_FALSE(fs::exists(scratch / "second/KOLVO Company/KOLVO Demo"));
}
