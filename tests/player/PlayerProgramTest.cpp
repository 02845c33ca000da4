#include "core/String.h"
#include "storage/InstanceLock.h"
#include "support/PrivateMount.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The screen a title opens, for the end of its start script; its "App"
// section names the font cache with "Fonts = Fonts".
const std::string kScreen = "\n[Viewport]\nClass = Viewport\nSize = 64, 48\nCursor = Pointer\n"
                            "[Pointer]\nClass = DravikCursor\n[Fonts]\nClass = FontCache\n";

// A title that rests on its first screen until it is closed.
std::string RestingTitle(const std::string& product, const std::string& screen = kScreen)
{
    return "[App]\nProductName = " + product
        + "\nFonts = Fonts\nGraph = Main\n[Main]\nClass = StateGraph\nStartState = Rest\n"
          "[Rest]\nClass = NavigationState\n"
        + screen;
}

// A title that does what its first screen opens with and ends.
std::string PassingTitle(const std::string& product, const std::string& openAction = "Progress")
{
    return "[App]\nProductName = " + product
        + "\nFonts = Fonts\nGraph = Main\n[Main]\nClass = StateGraph\n"
          "StartState = A\nEndState = B\nAction = A, 0, B\n[A]\nClass = NavigationState\n"
          "OpenAction = "
        + openAction + "\n[B]\nClass = State\n" + kScreen;
}

// Runs the player headless with its own data folder, and with its
// single-instance locks in a folder of its own: other runs of the same title
// at the same time are not second copies.
class PlayerProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            m_savedRuntime = old;
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }

    void TearDown() override
    {
        if (m_savedRuntime)
            setenv("XDG_RUNTIME_DIR", m_savedRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    Outcome Play(const std::string& arguments)
    {
        // A title that does not end fails the test instead of stopping it.
        std::string command = "timeout 120 " + Quoted(BinaryPath("bin/player"))
            + " --headless --fixed-clock --data-dir " + Quoted(data.Path()) + " " + arguments + " >"
            + Quoted(scratch / "out") + " 2>" + Quoted(scratch / "err");
        int status = std::system(command.c_str());
        return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(scratch / "out"), ReadText(scratch / "err") };
    }

    // Names differ between test processes, which may run at once.
    static std::string Product(const std::string& name) { return name + " " + std::to_string(::getpid()); }

    std::string Title(const std::string& text)
    {
        WriteFile(title / "Start.ini", text);
        return Quoted(title / "Start.ini");
    }

    static size_t Lines(const std::string& text)
    {
        size_t count = 0;
        for (char c : text)
            count += c == '\n';
        return count;
    }

    TempFolder data;
    TempFolder title;
    TempFolder scratch;
    TempFolder runtime;

private:
    std::optional<std::string> m_savedRuntime;
};

} // namespace

TEST_F(PlayerProgramTest, TitleMovesOnToItsEndAndKeepsWhatItsActionsWrote)
{
    Outcome run = Play(Quoted(SourcePath("tests/titles/Flow/Start.ini")));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string settings = ReadText(data / "KOLVO Company/KOLVO Flow Test/UserData.ini");
    EXPECT_NE(settings.find("Visited=Intro"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Menu=menu"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Credits=rolled"), std::string::npos) << settings;
}

// Titles that cannot start say so in one line and exit with 1; the check
// lists the same problem.
TEST_F(PlayerProgramTest, TitlesThatCannotStart)
{
    std::string product = Product("Cannot Start");
    std::string app = "[App]\nProductName = " + product + "\nFonts = Fonts\n";
    // The start script (none when empty), what the line says and what the
    // check says.
    const std::string cases[][3] = {
        { "", "does not exist", "the start script does not exist" },
        { "[App]\nGraph = Main\n", "has no ProductName", "has no ProductName" },
        { app + "Graph = Main\n[Main]\nClass = Button\n" + kScreen, "the Class \"Button\" of section \"Main\"",
            ":6: the Class \"Button\" is not known" },
        { app + "SearchPath = Data(Primary\n", "does not parse (line 4)",
            ":4: the value of SearchPath does not parse" },
        { app + kScreen, "has no Graph", "has no Graph" },
        { app + "Graph = Main\n", "no section \"Viewport\"", "has no section [Viewport]" },
        { "[App]\nProductName = ../" + product + "\nGraph = Main\n", "climbs out of its folder",
            ":2: the ProductName \"../" + product + "\" climbs out" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        std::filesystem::remove(title / "Start.ini");
        std::string start = c[0].empty() ? Quoted(title / "Start.ini") : Title(c[0]);
        Outcome run = Play(start);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(c[1]), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(title / "Start.ini"), std::string::npos) << run.err;

        Outcome check = Play("--check " + start);
        EXPECT_EQ(check.code, 1) << check.out;
        EXPECT_NE(check.out.find(title / "Start.ini"), std::string::npos) << check.out;
        EXPECT_NE(check.out.find(c[2]), std::string::npos) << check.out;
    }
}

// A title installed next to its shared data names that folder beside its
// own; a folder that is not there is named as such by the play's one line
// and by the check.
TEST_F(PlayerProgramTest, SearchFoldersBesideTheTitle)
{
    WriteFile(title / "Common/Screens.ini",
        "[Main]\nClass = StateGraph\nStartState = A\nEndState = B\nAction = A, 0, B\n"
        "[A]\nClass = NavigationState\nOpenAction = Progress\n[B]\nClass = State\n");
    std::string app = "[App]\nProductName = " + Product("Beside") + "\nFonts = Fonts\nGraph = Main\n";
    auto start = [&](const std::string& folder) {
        WriteFile(title / "Game/Start.ini",
            app + "SearchPath = " + folder + "(Primary)\n[Main]\nDefined = Screens.ini\n" + kScreen);
        return Quoted(title / "Game/Start.ini");
    };

    Outcome run = Play(start("../Common"));
    EXPECT_EQ(run.code, 0) << run.err;
    run = Play("--check " + start("../Common"));
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;

    std::string missing
        = "the folder \"../Elsewhere\" of SearchPath is not there (looked for as " + title / "Elsewhere)";
    run = Play(start("../Elsewhere"));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("Screens.ini"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    run = Play("--check " + start("../Elsewhere"));
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find(title / "Game/Start.ini:5: warning: " + missing), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 problem, 1 warning found"), std::string::npos) << run.out;
}

// A screen reached later that misses its picture ends the title in the
// built-in end state; the line names the picture and the missing folder.
TEST_F(PlayerProgramTest, AMissingFolderIsNamedWhenALaterScreenStops)
{
    std::string start = Title("[App]\nProductName = " + Product("Later") + "\nSearchPath = Gone(Primary)\n"
        + "Fonts = Fonts\nGraph = Main\n[Main]\nClass = StateGraph\nStartState = A\nState = B\nEndState = C\n"
          "Action = A, 0, B\nAction = B, 0, C\n[A]\nClass = NavigationState\nOpenAction = Progress\n"
          "[B]\nClass = NavigationState\nControl = Picture\nOpenAction = Progress\n[C]\nClass = State\n"
          "[Picture]\nClass = Control\nBitmap = Picture.bmp\n"
        + kScreen);
    Outcome run = Play(start);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("built-in end state after: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Picture.bmp"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the folder \"Gone\" of SearchPath is not there"), std::string::npos) << run.err;

    // The check names both, the file as the problem.
    Outcome check = Play("--check " + start);
    EXPECT_EQ(check.code, 1) << check.out;
    EXPECT_NE(check.out.find(":24: Bitmap names the file \"Picture.bmp\", which is not on the search path"),
        std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find(":3: warning: the folder \"Gone\" of SearchPath is not there"), std::string::npos)
        << check.out;
}

TEST_F(PlayerProgramTest, SecondCopyIsRefused)
{
    std::string product = Product("Running");
    std::string start = Title(PassingTitle(product));
    {
        // The first copy as the launcher and the player see it.
        std::unique_ptr<InstanceLock> running
            = InstanceLock::Acquire(InstanceLock::MutexName(String::FromUtf8(product)));
        ASSERT_TRUE(running);
        Outcome run = Play(start);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find("Another copy of \"" + product + "\" is running"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(data / ("KOLVO Company/" + product)));
    }
    Outcome run = Play(start);
    EXPECT_EQ(run.code, 0) << run.err;
}

TEST_F(PlayerProgramTest, BuiltInEndStateEndsWithFailure)
{
    std::string start = Title("[App]\nProductName = " + Product("Lost")
        + "\nFonts = Fonts\nGraph = Main\n[Main]\nClass = StateGraph\n"
          "StartState = A\n[A]\nClass = NavigationState\nOpenAction = Progress(4)\n"
        + kScreen);
    Outcome run = Play(start);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("built-in end state"), std::string::npos) << run.err;
    Outcome check = Play("--check " + start);
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find(":10: OpenAction asks for action 4"), std::string::npos) << check.out;
}

TEST_F(PlayerProgramTest, CheckListsProblemsWithFilesAndLines)
{
    std::string start = Title("[App]\nProductName = " + Product("Checked")
        + "\nFonts = Fonts\nGraph = Main\n"
          "[Main]\nClass = StateGraph\nStartState = A\nState = Gone\n"
          "[A]\nClass = State\nBroken = (\n"
        + kScreen);
    Outcome run = Play("--check " + start);
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    std::string file = title / "Start.ini";
    EXPECT_NE(run.out.find(file + ":8: names the section \"Gone\", which is missing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(file + ":11: the value of Broken does not parse"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 problems found"), std::string::npos) << run.out;
    // Nothing was made for the title.
    EXPECT_FALSE(std::filesystem::exists(data / "KOLVO Company"));

    run = Play("--check " + Quoted(SourcePath("tests/titles/Flow/Start.ini")));
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;
}

// A title resting on a screen with text on it ends when its window closes,
// as a normal end: nothing is printed.
TEST_F(PlayerProgramTest, ClosingTheWindowEndsTheTitle)
{
    std::string start = Title("[App]\nProductName = " + Product("Closed")
        + "\nFonts = Fonts\nGraph = Main\n[Main]\nClass = StateGraph\nStartState = Rest\n"
          "[Rest]\nClass = NavigationState\nControl = Label\nOpenAction = SetUserSetting(Seen(Rest), yes)\n"
          "[Label]\nClass = Control\nSize = 60, 20\nFont = Body\nText = Resting\n"
          "[Body]\nName = DejaVu Sans\nSize = 12\n"
        + kScreen);
    WriteFile(scratch / "input.txt", "5 close\n");
    Outcome run = Play("--input " + Quoted(scratch / "input.txt") + " " + start);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string settings = ReadText(data / ("KOLVO Company/" + Product("Closed") + "/UserData.ini"));
    EXPECT_NE(settings.find("Seen=yes"), std::string::npos) << settings;
}

// Without a display, and not asked to play headless, the title does not run
// unseen: one line says why.
TEST_F(PlayerProgramTest, NoDisplayIsSaidInOneLine)
{
    std::string start = Title(RestingTitle(Product("Unseen")));
    // Without a runtime folder either, where the Wayland library would
    // complain of its own.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 120 "
        + Quoted(BinaryPath("bin/player")) + " --data-dir " + Quoted(data.Path()) + " --frames 5 " + start
        + " >/dev/null 2>" + Quoted(scratch / "err");
    int status = std::system(command.c_str());
    // The sound library may complain of a missing sound card on its own.
    std::istringstream lines(ReadText(scratch / "err"));
    std::string err;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ALSA", 0) != 0)
            err += line + "\n";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
}

// Settings that cannot be written on a full or a read-only disk: a line for
// each file names it and says why, the run ends with 1, and the old files
// stay whole.
TEST_F(PlayerProgramTest, SettingsThatCannotBeSavedAreToldAndFailTheRun)
{
    std::string product = Product("Unsaved");
    std::string start
        = Title(PassingTitle(product, "SetUserSetting(Seen(Rest), yes), SetSharedSetting(Count(Demo), 1), Progress"));
    const std::string oldUser = "Seen=no\r\n\r\n";
    const std::string oldShared = "[Demo]\r\nCount=0\r\n\r\n";
    std::string user = data / ("KOLVO Company/" + product + "/UserData.ini");
    std::string shared = data / "KOLVO Company/Shared/Shared.ini";
    struct Case {
        bool full;
        const char* reason;
    } cases[] = { { true, "No space left on device" }, { false, "Read-only file system" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::optional<int> code = InPrivateTmpfs(data.Path(), 64 * 1024, [&]() {
            WriteFile(user, oldUser);
            WriteFile(shared, oldShared);
            if (c.full)
                FillUp(data.Path());
            else if (!ReadOnlyRemount(data.Path()))
                return 99;
            int played = Play(start).code;
            WriteFile(scratch / "user", ReadText(user));
            WriteFile(scratch / "shared", ReadText(shared));
            return played;
        });
        if (!code)
            GTEST_SKIP() << "no mount namespace on this system";
        std::string err = ReadText(scratch / "err");
        EXPECT_EQ(*code, 1) << err;
        EXPECT_EQ(Lines(err), 2u) << err;
        EXPECT_NE(err.find("player: cannot save " + user + ": " + c.reason + "\n"), std::string::npos) << err;
        // On the read-only disk the shared settings cannot even be opened,
        // which fails the title's first screen; that line names the file.
        EXPECT_NE(err.find(c.full ? "player: cannot save " + shared + ": " : "\"" + shared + "\" cannot be opened"),
            std::string::npos)
            << err;
        EXPECT_EQ(ReadText(scratch / "user"), oldUser);
        EXPECT_EQ(ReadText(scratch / "shared"), oldShared);
    }
    // With room on the disk the same run keeps both changes and ends well.
    Outcome run = Play(start);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(ReadText(user).find("Seen=yes"), std::string::npos);
    EXPECT_NE(ReadText(shared).find("Count=1"), std::string::npos);
}

// With --trace the run writes its trace log to standard error and to
// KTLTrace.txt in the maker's folder: the files the search path finds and
// where, each state entered and left, each message with its sender, target
// and arguments, and each error in the trace handler's frame. The failure
// it ends in is still told in the one last line.
TEST_F(PlayerProgramTest, TraceLogsFilesStatesMessagesAndErrors)
{
    std::string product = Product("Traced");
    std::string start = Title("[App]\nProductName = " + product
        + "\nSearchPath = Data(Primary)\nFonts = Fonts\nGraph = Main\n"
          "[Main]\nClass = StateGraph\nStartState = First\nState = Second\nAction = First, 0, Second\n"
          "[First]\nClass = NavigationState\nControl = Label, Again\nOpenAction = Message(Label(Text(Hello))), "
          "Progress\n"
          "[Second]\nClass = NavigationState\nOpenAction = Progress(7)\n"
          "[Label]\nClass = Control\nSize = 60, 20\nText = Greeting(Words.loc)\n"
          "[Again]\nClass = Control\nSize = 60, 20\nText = Greeting(Words.loc)\n"
        + kScreen);
    WriteFile(title / "Data/Words.loc", std::string("2\0Greeting\0Hello\0", 17));
    Outcome run = Play("--trace " + start);
    EXPECT_EQ(run.code, 1) << run.err;
    std::string file = ReadText(data / "KOLVO Company/KTLTrace.txt");
    auto state = [&](const std::string& name) {
        return "the state \"" + name + "\" (section \"" + name + "\" of " + (title / "Start.ini") + ")";
    };
    const std::string lines[] = {
        "File \"Words.loc\" from \"Data\" of Primary: " + (title / "Data/Words.loc"),
        "Enter " + state("First"),
        "Message from \"First\" to \"First\": Message(Label(Text(Hello))),Progress",
        "Message from \"First\" to \"Label\": Text(Hello)",
        "Leave " + state("First"),
        "Enter " + state("Second"),
        "Enter the built-in end state",
        "-------------------Begin----------------------",
        " ThreadID: 1 Fac: 30064771077 Value:  327704 Severity:  1 Type:  7 Handled: false Description: The title's "
        "graph ended in its built-in end state",
        "--------------------End----------------------",
    };
    for (const std::string& line : lines) {
        EXPECT_NE(run.err.find(") " + line + "\r\n"), std::string::npos) << line << "\n" << run.err;
        EXPECT_NE(file.find(") " + line + "\r\n"), std::string::npos) << line << "\n" << file;
    }
    // A file is told where it came from when it is looked for, not again
    // for each later use of the same answer.
    EXPECT_EQ(file.find(lines[0]), file.rfind(lines[0])) << file;
    // Every trace line starts with its time on the run's clock, which the
    // fixed clock makes the frame's; the last line is the failure.
    EXPECT_EQ(file.rfind("Elapsed(0) ", 0), 0u) << file;
    EXPECT_NE(file.find("Elapsed(10) Leave the state \"First\""), std::string::npos) << file;
    std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
    EXPECT_EQ(last.rfind("player: ", 0), 0u) << run.err;
    EXPECT_NE(last.find("built-in end state"), std::string::npos) << last;

    // Without --trace nothing of it is written.
    std::filesystem::remove(data / "KOLVO Company/KTLTrace.txt");
    run = Play(start);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(data / "KOLVO Company/KTLTrace.txt"));
}

// The title's folder stands for its start script, whatever the case of the
// script's name; the play and the check find the same one.
TEST_F(PlayerProgramTest, TheTitlesFolderStandsForItsStartScript)
{
    std::filesystem::copy(SourcePath("tests/titles/Flow"), title.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::rename(title / "Start.ini", title / "START.INI");
    Outcome run = Play(Quoted(title.Path() + "/"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadText(data / "KOLVO Company/KOLVO Flow Test/UserData.ini").find("Credits=rolled"), std::string::npos);
    run = Play("--check " + Quoted(title.Path()));
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("no problems found"), std::string::npos) << run.out;

    std::filesystem::remove(title / "START.INI");
    run = Play(Quoted(title.Path()));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("The folder \"" + title.Path() + "\" holds no start script (Start.ini)"), std::string::npos)
        << run.err;
    run = Play("--check " + Quoted(title.Path()));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("holds no start script"), std::string::npos) << run.out;
}

// A mistyped option is named as an option with exit code 2, before the start
// script is looked at, wherever it stands.
TEST_F(PlayerProgramTest, AnUnknownOptionIsNeverTakenForTheStartScript)
{
    for (const char* arguments : { "-x", "--fulscreen", "-q Start.ini" }) {
        Outcome run = Play(arguments);
        EXPECT_EQ(run.code, 2) << arguments;
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find("unknown option"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("start script"), std::string::npos) << run.err;
    }
    Outcome run = Play("-V");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("player ", 0), 0u) << run.out;
}

// Too large a scale opens the largest window that fits the screen (the
// headless screen is 1024 x 768) and says so in one line.
TEST_F(PlayerProgramTest, AScaleTooLargeForTheScreenIsLowered)
{
    std::string start = Title(RestingTitle(Product("Large"),
        "[Viewport]\nClass = Viewport\nSize = 320, 240\nCursor = Pointer\n"
        "[Pointer]\nClass = DravikCursor\n[Fonts]\nClass = FontCache\n"));
    Outcome run = Play("--frames 3 --scale 5 " + start);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "player: a window at scale 5 would not fit the screen; it opens at scale 3\n");
    run = Play("--frames 3 --scale 3 " + start);
    EXPECT_EQ(run.err, "");
}

namespace {

// A title whose clock fires once after half a second: the tick is written
// down and ends the title.
std::string TimedTitle(const std::string& product)
{
    return "[App]\nProductName = " + product
        + "\nFonts = Fonts\nGraph = Main\n[Main]\nClass = StateGraph\nStartState = Waiting\nEndState = Done\n"
          "Action = Waiting, 0, Done\n[Waiting]\nClass = NavigationState\nControl = Later\n"
          "OpenAction = Message(Later(Start))\nOnMessage = Tick(Later), SetUserSetting(Fired(Clock), yes), Progress\n"
          "[Later]\nClass = TimerControl\nInterval = 500\n[Done]\nClass = State\n"
        + kScreen;
}

} // namespace

// Ctrl+P stops the title's clock and Ctrl+P again lets it go on from where
// it stood: the pause is never counted.
TEST_F(PlayerProgramTest, PauseStopsTheTitlesClock)
{
    std::string product = Product("Paused");
    std::string start = Title(TimedTitle(product));
    std::string settings = data / ("KOLVO Company/" + product + "/UserData.ini");
    struct Case {
        const char* input;
        int frames;
        bool fired;
    };
    const Case cases[] = {
        { "", 100, true }, { "10 key ctrl+p\n", 100, false }, // paused for good
        { "10 key ctrl+p\n70 key ctrl+p\n", 100, false }, // 60 frames later than planned...
        { "10 key ctrl+p\n70 key ctrl+p\n", 130, true }, // ...but it does fire
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " for " + std::to_string(c.frames) + " frames");
        std::filesystem::remove(settings);
        WriteFile(scratch / "input.txt", c.input);
        Outcome run
            = Play("--frames " + std::to_string(c.frames) + " --input " + Quoted(scratch / "input.txt") + " " + start);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(ReadText(settings).find("Fired=yes") != std::string::npos, c.fired) << ReadText(settings);
    }
}

// The window's scale and full screen, as the user last chose them with the
// player's keys, come back on the next start; options given at the start
// win over them, and Player.ini is not written when nothing was chosen.
TEST_F(PlayerProgramTest, WindowChoicesAreRememberedForTheTitle)
{
    std::string product = Product("Remembered");
    std::string start = Title(RestingTitle(product));
    std::string remembered = data / ("KOLVO Company/" + product + "/Player.ini");
    auto play = [&](const std::string& options, const std::string& input) {
        WriteFile(scratch / "input.txt", input);
        Outcome run = Play("--frames 10 --input " + Quoted(scratch / "input.txt") + " " + options + " " + start);
        EXPECT_EQ(run.code, 0) << run.err;
        return ReadText(remembered);
    };
    EXPECT_EQ(play("", ""), "") << "nothing chosen, nothing written";
    std::string file = play("", "2 key ctrl+alt+plus\n4 key ctrl+alt+plus\n6 key ctrl+alt+minus\n");
    EXPECT_NE(file.find("Scale=2"), std::string::npos) << file;
    // The next run starts at scale 2: one step up is 3.
    file = play("", "2 key ctrl+alt+plus\n");
    EXPECT_NE(file.find("Scale=3"), std::string::npos) << file;
    // A scale on the command line wins: one step up from 1 is 2.
    file = play("--scale 1", "2 key ctrl+alt+plus\n");
    EXPECT_NE(file.find("Scale=2"), std::string::npos) << file;
    file = play("", "2 key alt+enter\n");
    EXPECT_NE(file.find("FullScreen=yes"), std::string::npos) << file;
    EXPECT_NE(file.find("Scale=2"), std::string::npos) << "a choice not made again stays";
    file = play("", "2 key alt+enter\n");
    EXPECT_NE(file.find("FullScreen=no"), std::string::npos) << "the remembered full screen was restored and left";
}
