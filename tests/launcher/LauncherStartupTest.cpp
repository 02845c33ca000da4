/*
 * Drives the launcher's startup from a title folder through fake dialogs and a fake system, then
 * checks the outcome it returns, what was shown, what was started and what the user's settings
 * file holds. Run() starts an app on the fixture's own title, while tests needing other answers or
 * settings build an app themselves. Table-driven tests make a new TitleFixture for each row, so
 * that no row reads settings left by another. Language choice, texts and version settings are
 * tested on LocHelper directly, which must pass Init() before it is asked anything.
 */
#include "CNewLauncherApp.h"
#include "LauncherTestSupport.h"
#include "LocHelper.h"

#include "storage/InstanceLock.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;
using Outcome = CNewLauncherApp::Outcome;
namespace fs = std::filesystem;

namespace {

// googletest builds a new object for each TEST_F, so the records in toolkit and system begin empty
// in every test. Within one test they add up over all runs that share them.
class LauncherStartup : public ::testing::Test {
protected:
    // The words "english" and "dansk" become part of the texts written, so an expected text also
    // tells which language it was taken from. Each language names both languages in its own
    // tongue.
    LauncherStartup()
    {
        title.WriteSettings(StandardSettings());
        title.AddLanguage("EN", "english", { { "EN", "English" }, { "DA", "Danish" } });
        title.AddLanguage("DA", "dansk", { { "EN", "Engelsk" }, { "DA", "Dansk" } });
    }

    // Builds a new app on the shared toolkit and system, so a second call in the same test adds to
    // their records. The command line and the problem text are copied out because the app is gone
    // when this returns.
    Outcome Run()
    {
        CNewLauncherApp app(toolkit, system);
        // The temporary RefPointer lives until the end of the full expression, so the folder stays
        // referenced throughout InitInstance().
        Outcome outcome = app.InitInstance(title.OpenTitleFolder().Get());
        commandLine = app.PlayerCommandLine().ToUtf8();
        problem = app.Problem().ToUtf8();
        return outcome;
    }

    // A missing file reads as empty text, so a test can search the result without checking first
    // that the file exists.
    std::string UserData() const
    {
        return std::filesystem::exists(title.UserDataFile()) ? ReadText(title.UserDataFile()) : std::string();
    }

    TitleFixture title;
    FakeToolkit toolkit;
    FakeSystem system;
    std::string commandLine;
    std::string problem;
};

} // namespace

TEST_F(LauncherStartup, LanguageComesFromTheUserThenTheSystemThenEnglish)
{
    // A null "remembered" writes no user settings file at all, as on a first launch. "expected" is
    // the code as the folder spells it.
    struct Case {
        const char* remembered;
        const char* system;
        bool danishFolder;
        const char* expected;
    };
    // In the first row the remembered "da" finds the folder "DA" whatever its case, wins over the
    // system's "EN", and is reported in the folder's spelling.
    const Case cases[] = {
        { "da", "EN", true, "DA" },
        { nullptr, "DA", true, "DA" },
        // The system's language is not in the title.
        { nullptr, "DA", false, "EN" },
        { nullptr, "", true, "EN" },
        // A remembered language that is gone falls back to "en", not to the
        // system's language.
        { "FR", "DA", true, "EN" },
    };
    for (const Case& c : cases) {
        TitleFixture fixture;
        fixture.WriteSettings(StandardSettings());
        fixture.AddLanguage("EN", "english");
        if (c.danishFolder)
            fixture.AddLanguage("DA", "dansk");
        if (c.remembered)
            WriteFile(fixture.UserDataFile(), std::string("Language=") + c.remembered + "\r\n");
        FakeSystem fakeSystem;
        fakeSystem.systemLanguage = c.system;
        LocHelper helper(fakeSystem);
        String problem;
        ASSERT_TRUE(helper.Init(fixture.OpenTitleFolder().Get(), problem)) << problem.ToUtf8();
        EXPECT_EQ(helper.CurrentLanguage().ToUtf8(), c.expected)
            << (c.remembered ? c.remembered : "-") << " / " << c.system;
    }
}

// Only CZ is added as a complete language here. FR gets App.loc but no Launcher.loc, and DE is a
// plain file, so neither may appear in the list.
TEST_F(LauncherStartup, LanguagesAreFoldersHoldingBothTables)
{
    std::string launcher = title.TitleFolder() + "/Launcher/";
    std::filesystem::create_directories(launcher + "FR");
    WriteTable(launcher + "FR/App.loc", { { "Name", "Titre" } });
    WriteFile(launcher + "DE", "a file, not a folder");
    title.AddLanguage("CZ", "cesky");

    FakeSystem fakeSystem;
    LocHelper helper(fakeSystem);
    String problem;
    ASSERT_TRUE(helper.Init(title.OpenTitleFolder().Get(), problem));
    std::vector<std::string> codes;
    for (const auto& language : helper.Languages())
        codes.push_back(language.code.ToUtf8());
    // The codes come out in alphabetical order, not in the order the folders were made: CZ was
    // added last and stands first.
    EXPECT_EQ(codes, (std::vector<std::string> { "CZ", "DA", "EN" }));

    // Names come from the current language, else from the language's own
    // name in English.
    std::vector<std::string> names;
    for (const auto& language : helper.BuildLanguageList())
        names.push_back(language.name.ToUtf8());
    // The English table has entries for DA and EN only, so CZ falls back to its own "LANGUAGE NAME
    // IN ENGLISH" text, "CZ in English".
    EXPECT_EQ(names, (std::vector<std::string> { "CZ in English", "Danish", "English" }));
    // The code is matched without regard to case, and the current language then takes the folder's
    // spelling, "DA" rather than "da".
    ASSERT_TRUE(helper.SelectLanguage(u"da"));
    EXPECT_EQ(helper.CurrentLanguage(), String(u"DA"));
    // The list is built anew from the current language, so the same entry that read "Danish" now
    // reads "Dansk".
    EXPECT_EQ(helper.BuildLanguageList()[1].name, String(u"Dansk"));
    // A refused choice must leave the language as it was: FR has a folder but is no usable
    // language, and DA stays current.
    EXPECT_FALSE(helper.SelectLanguage(u"FR"));
    EXPECT_EQ(helper.CurrentLanguage(), String(u"DA"));
}

// The fake system names no language and nothing is remembered, so the helper speaks English
// throughout this test.
TEST_F(LauncherStartup, LocalizedTextsAndFormatting)
{
    FakeSystem fakeSystem;
    LocHelper helper(fakeSystem);
    String problem;
    ASSERT_TRUE(helper.Init(title.OpenTitleFolder().Get(), problem));
    // Every "%s" takes the argument; an argument holding "%s" is not expanded.
    EXPECT_EQ(helper.FormatLocalized(u"INSTALL_FAIL", u"DirectX"), String(u"DirectX failed english (DirectX)"));
    EXPECT_EQ(helper.FormatLocalized(u"INSTALL_FAIL", u"%s"), String(u"%s failed english (%s)"));
    // An unknown key gives an empty text, not the key or the bare argument.
    EXPECT_TRUE(helper.FormatLocalized(u"NO SUCH KEY", u"x").IsEmpty());
    String text;
    // The table holds the key as "Name"; asking for "name" finds it, so keys are matched without
    // regard to case.
    EXPECT_TRUE(helper.LocalizedText(u"App.loc", u"name", text));
    EXPECT_EQ(text, String(u"Title english"));
    // The text still holds "Title english" from the lookup before. A failed lookup must clear it,
    // so that a caller never shows an old text.
    EXPECT_FALSE(helper.LocalizedText(u"Missing.loc", u"Name", text));
    EXPECT_TRUE(text.IsEmpty());
}

// Each number picks its base by its prefix, as strtoul does with base 0: "0x" for hexadecimal, a
// leading "0" for octal, else decimal.
TEST_F(LauncherStartup, VersionSettingsReadTwoNumbersWithAutomaticBase)
{
    struct Case {
        const char* text;
        uint32_t major;
        uint32_t minor;
    };
    // In "010.08" the major is octal 10, which is 8, and the minor stops at the 8, which is no
    // octal digit, leaving 0. In " 5 .1" the leading space is skipped, but a space rather than the
    // dot follows the 5, so the minor stays 0. "0x" without digits gives 0.
    const Case cases[] = {
        { "7", 7, 0 },
        { "4.10", 4, 10 },
        { "0x10.0x1F", 16, 31 },
        { "010.08", 8, 0 },
        { "4.", 4, 0 },
        { " 5 .1", 5, 0 },
        { "0x", 0, 0 },
        { "", 0, 0 },
    };
    for (const Case& c : cases) {
        TitleFixture fixture;
        fixture.WriteSettings(StandardSettings(std::string("Version=") + c.text + "\r\n"));
        FakeSystem fakeSystem;
        LocHelper helper(fakeSystem);
        String problem;
        ASSERT_TRUE(helper.Init(fixture.OpenTitleFolder().Get(), problem));
        // 99 is no row's result, so a number the call leaves unwritten shows up as a failure.
        uint32_t major = 99, minor = 99;
        // A key with an empty value still succeeds and reads as 0.0; only a key that is not there,
        // as "Absent" below, returns false.
        ASSERT_TRUE(helper.GetVersionSetting(u"Version", major, minor)) << c.text;
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_FALSE(helper.GetVersionSetting(u"Absent", major, minor));
    }
}

// The standard settings name "Player.exe", yet the program started is the installed player's path.
TEST_F(LauncherStartup, StartsThePlayerWithTheQuotedProgramAndItsArguments)
{
    ASSERT_EQ(Run(), Outcome::Started) << problem;
    EXPECT_EQ(commandLine, std::string("\"") + kFakePlayer + "\" Start.ini");
    ASSERT_EQ(system.starts.size(), 1u);
    // The command line quotes the program, but the argument list handed to the system carries the
    // bare path, already split.
    EXPECT_EQ(system.starts[0].arguments, (std::vector<std::string> { kFakePlayer, "Start.ini" }));
    // The title's own program lay in its folder, and so the start script.
    EXPECT_EQ(system.starts[0].folder, title.TitleFolder());
    // The launcher does not wait for the player to end.
    EXPECT_FALSE(system.starts[0].wait);
}

// Whatever "Exe" says, only the player starts: for the title's Windows
// program or for the player itself, in the folder "Exe" lies in; anything
// else is refused and nothing starts.
TEST_F(LauncherStartup, CommandLineCases)
{
    // An empty "arguments" marks a row in which nothing may start. "folder" is appended to the
    // title folder's path, so "" means the title folder itself.
    struct Case {
        const char* settings;
        Outcome outcome;
        std::vector<std::string> arguments;
        const char* folder;
    };
    // The first row's command line splits into "--x" and one argument without its quotes, the
    // single backslash kept. A missing "Exe" is refused like a wrong one; "Setup.exe.sh" does not
    // end in ".exe", and ".exe" has no name before the ending.
    const Case cases[] = {
        // "PC" wins over "Common"; a Windows path is followed; the arguments
        // are split by the Windows rules.
        { "[PC]\r\nCmdLine=--x \"My "
          "Title\\Start.ini\"\r\n[Common]\r\nAppName=Demo\r\nExe=Bin\\Title.exe\r\nCmdLine=no\r\n",
            Outcome::Started, { kFakePlayer, "--x", "My Title\\Start.ini" }, "/Bin" },
        // An empty "CmdLine" starts the quoted player alone; the case of
        // ".exe" does not matter, and a folder that is not there is the
        // title's.
        { "[Common]\r\nAppName=Demo\r\nExe=Gone\\My Title.EXE\r\nCmdLine=\r\n", Outcome::Started, { kFakePlayer }, "" },
        // The player named by a path of its own.
        { "[Common]\r\nAppName=Demo\r\nExe=../Bin/player\r\nCmdLine=a\r\n", Outcome::Started, { kFakePlayer, "a" },
            "/../Bin" },
        // No "CmdLine": nothing starts.
        { "[Common]\r\nAppName=Demo\r\nExe=player\r\n", Outcome::NoCommandLine, {}, "" },
        { "[Common]\r\nAppName=Demo\r\nCmdLine=x\r\n", Outcome::ExeRefused, {}, "" },
        { "[Common]\r\nAppName=Demo\r\nExe=../../../../bin/sh\r\nCmdLine=-c \"touch X\"\r\n", Outcome::ExeRefused, {},
            "" },
        { "[Common]\r\nAppName=Demo\r\nExe=/usr/bin/python3\r\nCmdLine=x\r\n", Outcome::ExeRefused, {}, "" },
        { "[Common]\r\nAppName=Demo\r\nExe=Setup.exe.sh\r\nCmdLine=x\r\n", Outcome::ExeRefused, {}, "" },
        { "[Common]\r\nAppName=Demo\r\nExe=.exe\r\nCmdLine=x\r\n", Outcome::ExeRefused, {}, "" },
    };
    for (const Case& c : cases) {
        TitleFixture fixture;
        fixture.WriteSettings(c.settings);
        fixture.AddLanguage("EN", "english");
        std::filesystem::create_directories(fixture.TitleFolder() + "/Bin");
        // The row with "../Bin/player" needs this folder beside the title, or the start folder
        // would fall back to the title's.
        std::filesystem::create_directories(fixture.TitleFolder() + "/../Bin");
        FakeToolkit fakeToolkit;
        FakeSystem fakeSystem;
        CNewLauncherApp app(fakeToolkit, fakeSystem);
        EXPECT_EQ(app.InitInstance(fixture.OpenTitleFolder().Get()), c.outcome) << c.settings;
        if (c.arguments.empty()) {
            EXPECT_TRUE(fakeSystem.starts.empty()) << c.settings;
            // The row without a "CmdLine" ends in NoCommandLine, so the refusal's wording is asked
            // only of the ExeRefused rows.
            if (c.outcome == Outcome::ExeRefused) {
                EXPECT_NE(app.Problem().ToUtf8().find("nothing was started"), std::string::npos) << c.settings;
            }
            continue;
        }
        ASSERT_EQ(fakeSystem.starts.size(), 1u) << c.settings;
        EXPECT_EQ(fakeSystem.starts[0].arguments, c.arguments) << c.settings;
        // Both paths are made canonical because "title/../Bin" and "Bin" name the same folder with
        // different spellings.
        EXPECT_EQ(
            fs::weakly_canonical(fakeSystem.starts[0].folder), fs::weakly_canonical(fixture.TitleFolder() + c.folder))
            << c.settings;
        // The command line starts with a quote in every started row, even when "CmdLine" is empty.
        EXPECT_EQ(app.PlayerCommandLine().ToUtf8().find('"'), 0u);
    }

    // No player installed: nothing starts, and the line says so.
    FakeSystem bare;
    // An empty path is how the fake system says that no player was found.
    bare.playerProgram.clear();
    CNewLauncherApp app(toolkit, bare);
    // "Exe" is acceptable here, so the outcome is StartFailed and not ExeRefused.
    EXPECT_EQ(app.InitInstance(title.OpenTitleFolder().Get()), Outcome::StartFailed);
    EXPECT_NE(app.Problem().ToUtf8().find("no player beside the launcher or on PATH"), std::string::npos);
    EXPECT_TRUE(bare.starts.empty());
}

// The first launch picks Danish and accepts; the second must skip the agreement but still show the
// language list.
TEST_F(LauncherStartup, AgreementIsShownUntilAcceptedOnce)
{
    toolkit.chooseKey = "DA";
    ASSERT_EQ(Run(), Outcome::Started) << problem;
    ASSERT_EQ(toolkit.texts.size(), 1u);
    // The agreement speaks the language just chosen, with its line breaks
    // as the edit control wants them.
    EXPECT_EQ(toolkit.texts[0].text, String(u"Agreement dansk\r\nsecond line"));
    EXPECT_EQ(toolkit.texts[0].acceptText, String(u"Accept dansk"));
    EXPECT_EQ(toolkit.texts[0].caption, String(u"Title dansk"));
    // ... while the language dialog spoke the language current when it opened.
    EXPECT_EQ(toolkit.lists[0].okText, String(u"OK english"));
    // The whole file is compared, so the order of the keys, the line ends and the closing blank
    // line are fixed too.
    EXPECT_EQ(UserData(), "EULA=yes\r\nLanguage=DA\r\n\r\n");

    // A new toolkit keeps the second launch's dialogs apart from the first's, while the shared
    // system counts the starts of both.
    FakeToolkit second;
    CNewLauncherApp again(second, system);
    EXPECT_EQ(again.InitInstance(title.OpenTitleFolder().Get()), Outcome::Started);
    EXPECT_TRUE(second.texts.empty());
    // The remembered language is the one shown selected.
    ASSERT_EQ(second.lists.size(), 1u);
    // The list runs DA, EN, so the remembered Danish is entry 0.
    EXPECT_EQ(second.shownSelections[0], 0);
    EXPECT_EQ(second.lists[0].keys[0], String(u"DA"));
    EXPECT_EQ(second.lists[0].okText, String(u"OK dansk"));
    EXPECT_EQ(system.starts.size(), 2u);
}

// Choosing a language and accepting the agreement count as one step: if either is cancelled,
// nothing is saved and nothing starts.
TEST_F(LauncherStartup, CancelOrDeclineLeavesTheUserSettingsAsTheyWere)
{
    // A comment line and a foreign key stand in the file, so the comparison below would also
    // notice a rewrite that kept the language but dropped or reordered the rest.
    const std::string before = "; kept\r\nLanguage=EN\r\nOther=1\r\n";
    // 0 cancels the language list, 1 accepts Danish and then declines the agreement. The same
    // number is therefore the count of agreements shown.
    for (int declineAt : { 0, 1 }) {
        WriteFile(title.UserDataFile(), before);
        FakeToolkit fakeToolkit;
        fakeToolkit.chooseKey = "DA";
        (declineAt == 0 ? fakeToolkit.listResult : fakeToolkit.textResult) = DialogToolkit::kCancel;
        CNewLauncherApp app(fakeToolkit, system);
        EXPECT_EQ(app.InitInstance(title.OpenTitleFolder().Get()), Outcome::Cancelled);
        EXPECT_EQ(ReadText(title.UserDataFile()), before);
        EXPECT_EQ(fakeToolkit.texts.size(), size_t(declineAt));
    }
    EXPECT_TRUE(system.starts.empty());
    EXPECT_EQ(system.displayChecks + system.mediaChecks, 0);

    // A first run that declines creates nothing.
    std::filesystem::remove_all(title.DataFolder() + "/KOLVO Company");
    // The language list is answered with OK here, so this also shows that the language is not
    // written before the agreement is accepted.
    toolkit.textResult = DialogToolkit::kCancel;
    EXPECT_EQ(Run(), Outcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(title.UserDataFile()));
}

TEST_F(LauncherStartup, OkWithoutASelectionKeepsTheCurrentLanguage)
{
    // No entry has this key, so the fake dialog returns OK with a selection of -1. The launcher
    // must not use that as an index.
    toolkit.chooseKey = "none";
    ASSERT_EQ(Run(), Outcome::Started);
    EXPECT_NE(UserData().find("Language=EN"), std::string::npos);
}

// For "CmdLine" a value in "[PC]" wins over "[Common]", but the user's folder must follow
// "[Common]" alone. The empty "CmdLine" still counts as present, so the player starts.
TEST_F(LauncherStartup, UserSettingsFolderIsNamedByTheCommonAppName)
{
    title.WriteSettings("[PC]\r\nAppName=Other\r\n[Common]\r\nAppName=Demo\r\nExe=p.exe\r\nCmdLine=\r\n");
    ASSERT_EQ(Run(), Outcome::Started);
    EXPECT_TRUE(std::filesystem::exists(title.UserDataFile("Demo")));
    EXPECT_FALSE(std::filesystem::exists(title.UserDataFile("Other")));
}

// The fake dialogs accept by default, so each row gets past language and agreement and reaches the
// prerequisite steps.
TEST_F(LauncherStartup, PrerequisiteStepsCheckTheBackEndsTheSettingsAskFor)
{
    struct Case {
        const char* settings;
        bool display;
        bool media;
        Outcome outcome;
        int displayChecks;
        int mediaChecks;
        const char* message;
    };
    // The display is checked before the media, and the first failure ends the launch: with a
    // failing display the counts are 1 and 0, with failing media 1 and 1. A back end the settings
    // do not name is not checked, so the first row starts although both would fail.
    const Case cases[] = {
        { "", false, false, Outcome::Started, 0, 0, nullptr },
        { "DirectX=7\r\nQuickTime=0x06000000\r\n", true, true, Outcome::Started, 1, 1, nullptr },
        { "DirectX=7\r\nQuickTime=0x06000000\r\n", false, true, Outcome::PrerequisiteFailed, 1, 0, "DirectX" },
        { "DirectX=7\r\nQuickTime=0x06000000\r\n", true, false, Outcome::PrerequisiteFailed, 1, 1, "QuickTime" },
        { "QuickTime=1\r\n", false, false, Outcome::PrerequisiteFailed, 0, 1, "QuickTime" },
        // A release that does not fit the setup library's byte fails unchecked.
        { "DirectX=256\r\n", true, true, Outcome::PrerequisiteFailed, 0, 0, "DirectX" },
    };
    for (const Case& c : cases) {
        TitleFixture fixture;
        fixture.WriteSettings(StandardSettings(c.settings));
        fixture.AddLanguage("EN", "english");
        FakeToolkit fakeToolkit;
        FakeSystem fakeSystem;
        fakeSystem.displayWorks = c.display;
        fakeSystem.mediaWorks = c.media;
        CNewLauncherApp app(fakeToolkit, fakeSystem);
        EXPECT_EQ(app.InitInstance(fixture.OpenTitleFolder().Get()), c.outcome) << c.settings;
        EXPECT_EQ(fakeSystem.displayChecks, c.displayChecks) << c.settings;
        EXPECT_EQ(fakeSystem.mediaChecks, c.mediaChecks) << c.settings;
        if (!c.message) {
            EXPECT_TRUE(fakeToolkit.messages.empty());
            EXPECT_EQ(fakeSystem.starts.size(), 1u);
            continue;
        }
        EXPECT_TRUE(fakeSystem.starts.empty()) << c.settings;
        ASSERT_EQ(fakeToolkit.messages.size(), 1u) << c.settings;
        std::string component = c.message;
        EXPECT_EQ(fakeToolkit.messages[0].first, "Setup of " + component + " english");
        // The pattern has two places for the component, so for DirectX the text reads "DirectX
        // failed english (DirectX)".
        EXPECT_EQ(fakeToolkit.messages[0].second, component + " failed english (" + component + ")");
        // The language and the agreement were saved before the steps ran.
        EXPECT_NE(ReadText(fixture.UserDataFile()).find("EULA=yes"), std::string::npos);
    }
}

TEST_F(LauncherStartup, SecondLaunchWhileTheTitleRunsSaysSoAndStartsNothing)
{
    // The test itself holds the lock that a running title would hold, named after the "AppName" of
    // the standard settings. It stays taken until running.reset() below.
    auto running = InstanceLock::Acquire(InstanceLock::MutexName(u"Demo"));
    ASSERT_TRUE(running);
    EXPECT_EQ(Run(), Outcome::AlreadyRunning);
    ASSERT_EQ(toolkit.messages.size(), 1u);
    // The caption is the title's localized name, and the same name fills "%s runs english", which
    // gives "Title english runs english".
    EXPECT_EQ(
        toolkit.messages[0], std::make_pair(std::string("Title english"), std::string("Title english runs english")));
    EXPECT_TRUE(toolkit.lists.empty());
    EXPECT_TRUE(system.starts.empty());

    // Once the title has ended the launcher goes on, and lets go of the lock
    // before the player starts so that the player can take it.
    running.reset();
    FakeToolkit fakeToolkit;
    // The fake system tries this lock inside StartProcess(), so the result tells whether it was
    // free at the very moment of the start.
    system.probeLock = "Demo Mutex";
    CNewLauncherApp app(fakeToolkit, system);
    EXPECT_EQ(app.InitInstance(title.OpenTitleFolder().Get()), Outcome::Started);
    ASSERT_EQ(system.starts.size(), 1u);
    EXPECT_TRUE(system.starts[0].lockWasFree);
}

// Three stages of a broken title: the settings file missing, the whole launcher folder missing,
// and no title folder at all. Each must end before any dialog, because even the message texts come
// from those files.
TEST_F(LauncherStartup, MissingLauncherFilesEndTheLauncher)
{
    std::filesystem::remove(title.TitleFolder() + "/Launcher/Launcher.ini");
    EXPECT_EQ(Run(), Outcome::SetupMissing);
    EXPECT_NE(problem.find("Launcher/Launcher.ini"), std::string::npos) << problem;
    std::filesystem::remove_all(title.TitleFolder() + "/Launcher");
    EXPECT_EQ(Run(), Outcome::SetupMissing);
    CNewLauncherApp app(toolkit, system);
    EXPECT_EQ(app.InitInstance(nullptr), Outcome::SetupMissing);
    EXPECT_TRUE(toolkit.lists.empty());
    EXPECT_TRUE(toolkit.messages.empty());
}
