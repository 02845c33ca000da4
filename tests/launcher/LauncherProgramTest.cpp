// The launcher program as users run it, headless, with a stand-in player
// installed beside a copy of it.
#include "LauncherOptions.h"
#include "LauncherSystem.h"
#include "LauncherTestSupport.h"

#include "storage/InstanceLock.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace KOLVO;
using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

// The status is the exit code, 127 if the program could not be started, or -1 if it did not exit
// normally. The errors are all that went to stderr.
struct Outcome {
    int status;
    std::string errors;
};

// Runs the launcher with the arguments and extra environment entries.
Outcome RunLauncher(
    const std::vector<std::string>& arguments, const std::vector<std::string>& environment, const std::string& scratch)
{
    std::string program = BinaryPath("tests/launcher/bin/launcher");
    std::string errors = scratch + "/stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // Done in the child before execv(), so that the launcher inherits the file as its stderr
        // and the test keeps its own.
        FILE* err = std::freopen(errors.c_str(), "w", stderr);
        (void)err;
        // "NAME" alone takes the variable away.
        for (const std::string& entry : environment)
            if (entry.find('=') == std::string::npos)
                unsetenv(entry.c_str());
            else
                putenv(const_cast<char*>(entry.c_str()));
        // The array borrows the strings' memory and has to end in a null pointer. The strings live
        // in the caller, so they are still there when execv() reads them.
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv() fails. _exit() keeps the child from running the test's own
        // cleanup.
        _exit(127);
    }
    int status = 0;
    // The errors are read only after the launcher has ended, so that its output is complete.
    waitpid(pid, &status, 0);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(errors) };
}

// The stand-in player's record, once it has written it; empty when it
// never does.
std::vector<std::string> WaitForRecord(const std::string& path, bool expectOne = true)
{
    // With expectOne false the deadline is now, so the file is looked for once without waiting.
    // That suits the runs that must start nothing.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(expectOne ? 20 : 0);
    while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> lines;
    if (!fs::exists(path))
        return lines;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A title with two languages whose texts carry "english" or "dansk", so a message shows which
// language it came from.
class LauncherProgram : public ::testing::Test {
protected:
    LauncherProgram()
    {
        record = title.scratch / "record.txt";
        title.WriteSettings("[Common]\nAppName=Demo\nDirectX=7\nQuickTime=0x06000000\nExe=Title.exe\nCmdLine=\""
            + record + "\" --headless \"Start Here.ini\"\n");
        title.AddLanguage("EN", "english");
        title.AddLanguage("DA", "dansk");
    }

    std::vector<std::string> Environment(const std::string& extra = "") const
    {
        // LC_ALL and LC_MESSAGES outrank LANG, so they are emptied to let the Danish locale count
        // on any machine. The runtime folder keeps the launcher's lock inside the fixture.
        std::vector<std::string> env { "XDG_RUNTIME_DIR=" + title.RuntimeFolder(), "LANG=da_DK.UTF-8",
            "LC_ALL=", "LC_MESSAGES=" };
        // Entries are applied in order, so an extra one replaces an earlier one of the same name.
        if (!extra.empty())
            env.push_back(extra);
        return env;
    }

    Outcome Launch(const std::vector<std::string>& answers, const std::string& extraEnvironment = "")
    {
        std::vector<std::string> arguments { "--folder", title.TitleFolder(), "--data-dir", title.DataFolder(),
            "--headless" };
        // Each answer needs its own "--answer" in front.
        for (const std::string& answer : answers) {
            arguments.push_back("--answer");
            arguments.push_back(answer);
        }
        return RunLauncher(arguments, Environment(extraEnvironment), title.scratch.Path());
    }

    TitleFixture title;
    std::string record;
};

} // namespace

TEST_F(LauncherProgram, HeadlessRunChoosesAcceptsSavesAndStartsThePlayer)
{
    Outcome run = Launch({ "lang=en", "eula=accept" });
    ASSERT_EQ(run.status, 0) << run.errors;
    // The launcher may end before the player has written its record, so the test waits for it. The
    // five lines are the working folder, the data folder and the three arguments.
    std::vector<std::string> lines = WaitForRecord(record);
    ASSERT_EQ(lines.size(), 5u) << run.errors;
    // The player runs where the title's program would have: in its folder.
    EXPECT_EQ(fs::canonical(lines[0]).string(), fs::canonical(title.TitleFolder()).string());
    // The player keeps its settings where the launcher kept them.
    EXPECT_EQ(lines[1], title.DataFolder());
    EXPECT_EQ(lines[2], record);
    EXPECT_EQ(lines[3], "--headless");
    EXPECT_EQ(lines[4], "Start Here.ini");
    // The answer was given as "en" but is saved as the title's own "EN".
    EXPECT_EQ(ReadText(title.UserDataFile()), "EULA=yes\r\nLanguage=EN\r\n\r\n");
}

TEST_F(LauncherProgram, AShellNamedAsExeIsRefusedInOneLine)
{
    // The shell would create this file, so its absence shows that the command did not run. Both
    // questions are answered, so a missing answer cannot be the reason that nothing starts.
    std::string touched = title.scratch / "touched";
    title.WriteSettings(
        "[Common]\nAppName=Demo\nExe=../../../../../../../../bin/sh\nCmdLine=-c \"touch " + touched + "\"\n");
    Outcome run = Launch({ "lang=en", "eula=accept" });
    EXPECT_EQ(run.status, 1);
    // The whole of stderr is compared, so a second line would fail too.
    EXPECT_EQ(run.errors,
        "launcher: Launcher.ini: \"Exe\" = ../../../../../../../../bin/sh names neither the title's Windows program "
        "nor the player; nothing was started\n");
    EXPECT_FALSE(fs::exists(touched));
    EXPECT_TRUE(WaitForRecord(record, false).empty());
}

TEST_F(LauncherProgram, UnansweredRunTakesTheLocaleLanguageButNotTheAgreement)
{
    Outcome run = Launch({});
    // A missing agreement is no error: the run ends with 0, names the answer it lacks and saves
    // nothing, not even the language it took.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("eula=accept"), std::string::npos) << run.errors;
    EXPECT_TRUE(WaitForRecord(record, false).empty());
    EXPECT_FALSE(fs::exists(title.UserDataFile()));

    // Once accepted, later runs ask nothing and take the remembered language.
    WriteFile(title.UserDataFile(), "EULA=yes\r\n");
    run = Launch({});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(WaitForRecord(record).size(), 5u);
    // The agreement was already in the file, so only the language is new; DA comes from
    // LANG=da_DK.UTF-8.
    EXPECT_EQ(ReadText(title.UserDataFile()), "EULA=yes\r\nLanguage=DA\r\n\r\n");
}

TEST_F(LauncherProgram, FailingDisplayBackEndShowsInstallFailAndStartsNothing)
{
    // SDL fails to start with a driver name it does not know. Both answers are given, so the run
    // gets as far as trying the display.
    Outcome run = Launch({ "lang=da", "eula=accept" }, "SDL_VIDEODRIVER=no-such-driver");
    EXPECT_EQ(run.status, 1);
    // The text is in the language just chosen, here Danish.
    EXPECT_NE(run.errors.find("Setup of DirectX dansk: DirectX failed dansk (DirectX)"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("no-such-driver"), std::string::npos) << run.errors;
    EXPECT_TRUE(WaitForRecord(record, false).empty());
}

TEST_F(LauncherProgram, DialogsWithoutADisplaySaySoAndStartNothing)
{
    std::vector<std::string> environment = Environment();
    // Names without "=" take the variables away, so no display can be found. Without "--headless"
    // the launcher needs one for its dialogs.
    environment.insert(environment.end(), { "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER" });
    Outcome run = RunLauncher(
        { "--folder", title.TitleFolder(), "--data-dir", title.DataFolder() }, environment, title.scratch.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("launcher: there is no display for the dialogs"), std::string::npos) << run.errors;
    EXPECT_TRUE(WaitForRecord(record, false).empty());
}

TEST_F(LauncherProgram, SecondLaunchWhileTheTitleRuns)
{
    // Set in the test's own process and before Acquire(), so that this lock and the launcher's are
    // the same file. The name has to match the AppName in the settings.
    setenv("XDG_RUNTIME_DIR", title.RuntimeFolder().c_str(), 1);
    auto running = InstanceLock::Acquire(InstanceLock::MutexName(u"Demo"));
    ASSERT_TRUE(running);
    Outcome run = Launch({ "eula=accept" });
    EXPECT_EQ(run.status, 1);
    // No language was answered, so the message comes in that of the locale.
    EXPECT_NE(run.errors.find("Title dansk runs dansk"), std::string::npos) << run.errors;
    EXPECT_TRUE(WaitForRecord(record, false).empty());
}

TEST_F(LauncherProgram, WrongCommandLinesAndMissingFiles)
{
    // Status 2 means a command line that cannot be used, and 1 a run that failed. Answers need
    // "--headless", an agreement is accepted or declined and nothing else, and unknown options are
    // refused.
    EXPECT_EQ(RunLauncher({ "--answer", "lang=DA" }, {}, title.scratch.Path()).status, 2);
    EXPECT_EQ(RunLauncher({ "--headless", "--answer", "eula=maybe" }, {}, title.scratch.Path()).status, 2);
    EXPECT_EQ(RunLauncher({ "--bogus" }, {}, title.scratch.Path()).status, 2);
    Outcome run
        = RunLauncher({ "--headless", "--folder", title.scratch / "nowhere" }, Environment(), title.scratch.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("launcher: "), std::string::npos);
    Outcome unknown = Launch({ "lang=FR" });
    EXPECT_EQ(unknown.status, 1);
    // The languages are listed in alphabetical order, although the fixture added EN first.
    EXPECT_NE(unknown.errors.find("no language FR (the title has DA, EN)"), std::string::npos) << unknown.errors;
}

// Answers are kept as given, and "cancel" passes as a language answer. An answer needs a known
// name and a value after "=", and an option that takes a value may not come last. The texts
// expected for the failing cases are not looked at.
TEST(LauncherOptions, Parsing)
{
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        std::string language;
        std::string agreement;
    };
    const Case cases[] = {
        { { "--headless", "--answer", "lang=DA", "--answer", "eula=accept" }, true, "DA", "accept" },
        { { "--headless", "--answer", "eula=decline" }, true, "", "decline" },
        { { "--headless", "--answer", "lang=cancel" }, true, "cancel", "" },
        { { "--answer", "lang=DA" }, false, "", "" },
        { { "--headless", "--answer", "lang" }, false, "", "" },
        { { "--headless", "--answer", "lang=" }, false, "", "" },
        { { "--headless", "--answer", "colour=red" }, false, "", "" },
        { { "--headless", "--answer" }, false, "", "" },
        { { "--folder" }, false, "", "" },
    };
    for (const Case& c : cases) {
        // New for each case, so that an answer from the last one cannot pass for this one's.
        LauncherOptions options;
        std::string error;
        EXPECT_EQ(ParseLauncherOptions(c.arguments, options, error), c.ok) << c.arguments.back();
        // An error text comes with every failure and with no success.
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(options.languageAnswer, c.language);
            EXPECT_EQ(options.agreementAnswer, c.agreement);
        }
    }
}

// The language is the part before "_", "." or "@", in capitals: "de_DE@euro" gives DE. "C" and
// "POSIX" name no language, with or without an encoding, and neither does a text that does not
// start with letters.
TEST(LauncherOptions, LanguageOfTheLocale)
{
    struct Case {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        { "da_DK.UTF-8", "DA" },
        { "en", "EN" },
        { "de_DE@euro", "DE" },
        { "C", "" },
        { "C.UTF-8", "" },
        { "POSIX", "" },
        { "", "" },
        { "1x", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale).ToUtf8(), c.language) << c.locale;
}
