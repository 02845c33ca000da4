/*
 * Runs a scripted application against real folders, from reading its start script to the end of
 * its state graph. Each test writes a start script into a temporary title folder and calls Make,
 * which builds a fresh application and returns null if the script is refused; refusals are then
 * read from the newest entry of the global error tree. Releasing the returned pointer is part of
 * many tests, because that is when user settings are written and the product's single-instance
 * lock is given up. A second Make for the same product therefore needs the first pointer cleared.
 */
#include "ScrappTestSupport.h"
#include "app/ScrappErrors.h"
#include "script/Fragment.h"
#include "script/Script.h"
#include "storage/Folders.h"
#include "storage/InstanceLock.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace fs = std::filesystem;

namespace {

// Gives the native path a reference resolves to, or "" when nothing is found, so that hits and
// misses can be compared alike.
std::string Found(Scrapp& scrapp, const char16_t* reference)
{
    Path path;
    if (!scrapp.ResolveFile(Fragment(String(reference)), path))
        return "";
    return StorageToNativePath(path.FullText(true)).ToUtf8();
}

} // namespace

TEST_F(ScrappTest, FirstRunMakesTheTitlesFoldersAndAnEmptyUserData)
{
    std::string product = Product("First Run");
    Write("Start.ini", "[App]\nProductName = " + product + "\n");
    RefPointer<Scrapp> scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    EXPECT_TRUE(fs::is_directory(data / "KOLVO Company/Shared"));
    EXPECT_TRUE(fs::is_regular_file(UserFolder(product) + "/UserData.ini"));
    EXPECT_EQ(ReadText(UserFolder(product) + "/UserData.ini"), "");
    // Only the folder is made at the start; the shared settings file appears with the first call
    // to GetSharedStore.
    EXPECT_FALSE(fs::exists(data / "KOLVO Company/Shared/Shared.ini"));
    EXPECT_EQ(scrapp->GetProductName(), String::FromUtf8(product));
    EXPECT_EQ(scrapp->GetStartScriptName(), String(u"Start.ini"));
    EXPECT_EQ(StorageToNativePath(scrapp->GetPrimaryRoot()->FullText(true)).ToUtf8(), title.Path());
    // The scripted application is the global script context for as long as it lives, and its
    // destruction clears it.
    EXPECT_EQ(GetScriptContext(), scrapp.Get());
    scrapp = nullptr;
    EXPECT_EQ(GetScriptContext(), nullptr);
}

TEST_F(ScrappTest, SecondCopyIsRefusedBeforeAnyFolderIsMade)
{
    std::string product = Product("Only Once");
    Write("Start.ini", "[App]\nProductName = " + product + "\n");
    // Taking the lock under the product's mutex name plays the part of a copy that is already
    // running.
    std::unique_ptr<InstanceLock> running = InstanceLock::Acquire(InstanceLock::MutexName(String::FromUtf8(product)));
    ASSERT_TRUE(running);
    EXPECT_FALSE(Make());
    EXPECT_EQ(NewestValue(), kScrappErrorRunning);
    // The missing folder shows that the lock is tried before anything is written to the
    // application-data folder.
    EXPECT_FALSE(fs::exists(data / "KOLVO Company"));

    // Another title runs beside it.
    Write("Other.ini", "[App]\nProductName = " + Product("Not The Same") + "\n");
    EXPECT_TRUE(Make(title / "Other.ini")) << NewestText();

    // Lets go of the lock, so the product that was refused above can now start.
    running.reset();
    RefPointer<Scrapp> first = Make();
    ASSERT_TRUE(first) << NewestText();
    // While this one runs, the launcher's check sees it.
    EXPECT_FALSE(InstanceLock::Acquire(InstanceLock::MutexName(String::FromUtf8(product))));
}

// Start scripts that leave no title, and the refusal each reports.
TEST_F(ScrappTest, StartScriptsThatDoNotStart)
{
    struct Case {
        const char* text; // null: no file
        const char* argument;
        uint32_t error;
    };
    // The search path code is masked because NewestValue keeps only the low 16 bits. Both Locale
    // rows name a folder that the search path already holds: the group's root is there from the
    // start, and Text was added by SearchPath. The product name with "../" is refused because the
    // name becomes a folder below the company's folder.
    const Case cases[] = {
        { nullptr, "", kScrappErrorStartScriptMissing },
        { nullptr, "Nowhere/Start.ini", kScrappErrorStartFolder },
        { "[Other]\nProductName = X\n", "", uint32_t(kScrappErrorSearchPath & 0xFFFF) },
        { "[App]\nGraph = Main\n", "", kScrappErrorNoProductName },
        { "[App]\nProductName = \"\"\n", "", kScrappErrorNoProductName },
        { "[App]\nProductName = ../../Elsewhere\n", "", kScrappErrorBadProductName },
        { "[App]\nProductName = Ident\nSecondaryVolumeIdent = caf\xc3\xa9\n", "", kScrappErrorVolumeIdent },
        { "[App]\nProductName = Broken\nSearchPath = Data(Primary\n", "", kScrappErrorStartScriptBroken },
        { "[App]\nProductName = Locale\nLocale = (Primary)\n", "", kScrappErrorLocale },
        { "[App]\nProductName = Twice\nSearchPath = Text(Primary)\nLocale = Text(Primary)\n", "", kScrappErrorLocale },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : c.argument);
        // Rows without text need the script of the row before gone; removing a file that does not
        // exist is no error.
        fs::remove(StartScript());
        if (c.text)
            Write("Start.ini", c.text);
        std::string argument = *c.argument ? title / c.argument : "";
        // Empties the error tree, so the newest entry can only come from this row.
        CurrentErrorRoot().Root().TrimTo(0);
        EXPECT_FALSE(Make(argument));
        EXPECT_EQ(NewestValue(), c.error) << NewestText();
        // Each says which file it is about.
        EXPECT_NE(NewestText().find(c.text ? title.Path() : title / c.argument), std::string::npos) << NewestText();
    }
    // The broken value's line is named.
    Write("Start.ini", "[App]\nProductName = Broken\n\nSearchPath = Data(Primary\n");
    EXPECT_FALSE(Make());
    EXPECT_NE(NewestText().find("line 4"), std::string::npos) << NewestText();
}

TEST_F(ScrappTest, RelativeStartScriptIsTakenFromTheWorkingFolder)
{
    Write("Sub/Start.ini", "[App]\nProductName = " + Product("Relative") + "\n");
    fs::path before = fs::current_path();
    fs::current_path(title.Path());
    RefPointer<Scrapp> scrapp = Make("Sub/Start.ini");
    // The working folder belongs to the whole process. It is restored before the assertion, which
    // would leave the function early on failure and keep later tests in the wrong folder.
    fs::current_path(before);
    ASSERT_TRUE(scrapp) << NewestText();
    EXPECT_EQ(StorageToNativePath(scrapp->GetPrimaryRoot()->FullText(true)).ToUtf8(), title / "Sub");
}

// Where a name is found, with language folders added after the others.
TEST_F(ScrappTest, LanguageFoldersAreSearchedFirst)
{
    std::string product = Product("Languages");
    Write("Start.ini",
        "[App]\nProductName = " + product
            + "\nSearchPath = Data(Primary), Data(Secondary)\n"
              "SearchPath = Extra(Primary)\nLocale = Text(Primary)\n");
    for (const char* file : { "Data/both.txt", "Text/EN/both.txt", "Text/both.txt", "Extra/extra.txt", "root.txt" })
        Write(file, file);

    // Must be written before Make, which reads the language and turns the Locale entry
    // Text(Primary) into the folder Text/EN.
    WriteFile(UserFolder(product) + "/UserData.ini", "Language=EN\n");
    RefPointer<Scrapp> scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    // Three folders hold this name. Later folders of a group are searched first and the Locale
    // entry is added after the SearchPath ones, so Text/EN comes before Data.
    EXPECT_EQ(Found(*scrapp, u"both.txt"), title / "Text/EN/both.txt");
    EXPECT_EQ(Found(*scrapp, u"extra.txt"), title / "Extra/extra.txt");
    EXPECT_EQ(Found(*scrapp, u"root.txt"), title / "root.txt");
    EXPECT_EQ(Found(*scrapp, u"both.txt()"), title / "Text/EN/both.txt");
    // Only the search path with the empty name exists.
    EXPECT_EQ(Found(*scrapp, u"both.txt(Other)"), "");
    EXPECT_EQ(Found(*scrapp, u"\"\""), "");
    // Released before the file is rewritten: its end writes the user settings, and while it lives
    // a second start of the same product is refused.
    scrapp = nullptr;

    // Without a language the entry adds the folder itself.
    WriteFile(UserFolder(product) + "/UserData.ini", "");
    scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    EXPECT_EQ(Found(*scrapp, u"both.txt"), title / "Text/both.txt");
}

TEST_F(ScrappTest, UserSettingsAreWrittenOnlyAtTheEnd)
{
    std::string product = Product("User Settings");
    Write("Start.ini", "[App]\nProductName = " + product + "\n");
    std::string file = UserFolder(product) + "/UserData.ini";
    WriteFile(file, "Language=EN\n");
    RefPointer<Scrapp> scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    String language;
    // A key above the first section header is read with an empty section name.
    ASSERT_TRUE(scrapp->GetUserStore()->GetValue(String(), u"Language", language));
    EXPECT_EQ(language, String(u"EN"));
    ASSERT_TRUE(scrapp->GetUserStore()->SetValue(u"Progress", u"Seen", u"yes"));
    // An update writes out the shared settings but must leave the user's file as it was.
    scrapp->Update();
    EXPECT_EQ(ReadText(file), "Language=EN\n");
    // Destroying the scripted application is what saves the user settings, so the new value can be
    // looked for only after this.
    scrapp = nullptr;
    EXPECT_NE(ReadText(file).find("Seen=yes"), std::string::npos) << ReadText(file);
}

TEST_F(ScrappTest, SharedSettingsAreWrittenAtTheNextUpdate)
{
    Write("Start.ini", "[App]\nProductName = " + Product("Shared Settings") + "\n");
    std::string file = data / "KOLVO Company/Shared/Shared.ini";
    RefPointer<Scrapp> scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    // The first use creates the file and keeps it open; changes stay in memory until the next
    // Update.
    ScriptStore* shared = scrapp->GetSharedStore();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(fs::exists(file));
    ASSERT_TRUE(shared->SetValue(u"Titles", u"Played", u"1"));
    EXPECT_EQ(ReadText(file).find("Played"), std::string::npos);
    // The file is held until then: another title cannot have it meanwhile.
    Config other;
    EXPECT_FALSE(other.Load(Path(NativeToStoragePath(String::FromUtf8(file))), true));

    scrapp->Update();
    // Update writes the file and closes it, which is why the test can then change it from outside.
    // The next GetSharedStore opens it again and finds 2 instead of the 1 written before.
    EXPECT_FALSE(scrapp->IsSharedStoreOpen());
    EXPECT_NE(ReadText(file).find("Played=1"), std::string::npos) << ReadText(file);

    // Read afresh on the next use: what another title wrote is seen.
    WriteFile(file, "[Titles]\nPlayed=2\n");
    String played;
    ASSERT_TRUE(scrapp->GetSharedStore()->GetValue(u"Titles", u"Played", played));
    EXPECT_EQ(played, String(u"2"));
}

TEST_F(ScrappTest, SharedSettingsHeldElsewhereCountAsAbsentAfterAWhile)
{
    Write("Start.ini", "[App]\nProductName = " + Product("Shared Held") + "\n");
    std::string file = data / "KOLVO Company/Shared/Shared.ini";
    RefPointer<Scrapp> scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    WriteFile(file, "[A]\nB=C\n");
    Path path;
    ASSERT_TRUE(path.Navigate(NativeToStoragePath(String::FromUtf8(file))));
    Config holder;
    // Possible because the scripted application has not opened its shared store yet; from here on
    // the file is held by someone else.
    ASSERT_TRUE(holder.Load(path, true));

    // Limits how long GetSharedStore keeps trying. When the time is up it returns null and reports
    // an error, and the title itself goes on.
    scrapp->SetSharedStoreWait(30);
    EXPECT_EQ(scrapp->GetSharedStore(), nullptr);
    EXPECT_EQ(NewestValue(), kScrappErrorSharedSettings);

    // Assigning an empty Config lets go of the file. The next request succeeds, so an earlier
    // failure is not remembered.
    holder = Config();
    EXPECT_NE(scrapp->GetSharedStore(), nullptr);
}

TEST_F(ScrappTest, ScriptsAreLoadedOnceByTheirPath)
{
    Write("Start.ini", "[App]\nProductName = " + Product("Scripts") + "\nSearchPath = Scripts(Primary)\n");
    Write("Scripts/Menu.ini", "[Menu]\nClass = Control\n");
    Write("Scripts/Bad.ini", "[Bad]\n\nKey = (\n");
    RefPointer<Scrapp> scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    Script* menu = scrapp->GetScript(Fragment(String(u"Menu.ini")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(scrapp->GetScript(Fragment(String(u"menu.INI"))), menu);
    // The two are the start script and Menu.ini; asking again in another letter case added none.
    EXPECT_EQ(scrapp->Scripts().size(), 2u);

    EXPECT_EQ(scrapp->GetScript(Fragment(String(u"Bad.ini"))), nullptr);
    EXPECT_NE(NewestText().find("line 3"), std::string::npos) << NewestText();
    EXPECT_EQ(scrapp->GetScript(Fragment(String(u"Missing.ini"))), nullptr);
    // A failed load is tried again on the next request.
    Write("Scripts/Bad.ini", "[Bad]\nKey = fine\n");
    EXPECT_NE(scrapp->GetScript(Fragment(String(u"Bad.ini"))), nullptr);
}

TEST_F(ScrappTest, DiscGroupHasNoRootWithoutNameAndIdent)
{
    Write("Start.ini", "[App]\nProductName = " + Product("Disc") + "\nSecondaryVolumeName = DISC\n");
    RefPointer<Scrapp> scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    TempFolder disc;
    // The file holds KOLVO1 while the second script below asks for KOLVO, so the two need not be
    // equal for the disc to be accepted.
    WriteFile(disc / "ident", "KOLVO1");
    WriteFile(disc / "disc.txt", "x");
    SetDiscOverride(disc.Path());
    // The disc is present, but the script gives only a volume name; without an ident as well, the
    // group gets no root.
    EXPECT_EQ(scrapp->GetSecondaryRoot(), nullptr);
    scrapp = nullptr;

    Write("Start.ini",
        "[App]\nProductName = " + Product("Disc") + "\nSecondaryVolumeName = DISC\nSecondaryVolumeIdent = KOLVO\n");
    scrapp = Make();
    ASSERT_TRUE(scrapp) << NewestText();
    EXPECT_EQ(Found(*scrapp, u"disc.txt"), disc / "disc.txt");
    // The override is global and points to a temporary folder that goes away with this test, so it
    // has to be cleared.
    SetDiscOverride("");
}

namespace {

// Starts the scripted application it is given, as the player's delegate does.
class StartingDelegate : public ApplicationDelegate {
public:
    explicit StartingDelegate(Scrapp* scrapp)
        : scrapp(scrapp)
    {
    }
    bool Start() override { return scrapp->Start(); }
    void Stop() override { scrapp->Stop(); }
    RefPointer<Scrapp> scrapp;
};

} // namespace

// How the root graph ends the run, or keeps it from running.
TEST_F(ScrappTest, GraphDecidesTheRunsResult)
{
    struct Case {
        const char* graph; // the "Graph" key and the graph's section
        bool starts;
        bool result;
        uint32_t error;
        uint32_t updates;
    };
    // Each text is appended right after the ProductName line, so keys ahead of its first section
    // header still belong to [App]. In the first row the graph rests in state 300 after three
    // updates and the run succeeds. In the second it starts just as well, but end state 1 makes
    // the result false and reports an error. The other rows fail before any update.
    const Case cases[] = {
        { "Graph = Main\n[Main]\nClass = TestGraph\nEndAfter = 3\nEndId = 300\n", true, true, 0, 3 },
        { "Graph = Main\n[Main]\nClass = TestGraph\nEndAfter = 2\nEndId = 1\n", true, false, kScrappErrorBuiltInEnd,
            2 },
        { "[Main]\nClass = TestGraph\n", false, false, kScrappErrorNoGraph, 0 },
        { "Graph = Main, Other\n[Main]\nClass = TestGraph\n", false, false, kScrappErrorGraphValues, 0 },
        { "Graph = \"\"\n", false, false, kScrappErrorGraphName, 0 },
        { "Graph = Main\n[Main]\nClass = NoSuchClass\n", false, false, kScrappErrorGraphStart, 0 },
        { "Graph = Main\n[Main]\nClass = TestGraph\nRefuse = 1\n", false, false, kScrappErrorGraphStart, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        Write("Start.ini", "[App]\nProductName = " + Product("Graph") + "\n" + c.graph);
        RefPointer<Scrapp> scrapp = Make();
        ASSERT_TRUE(scrapp) << NewestText();
        // Start-up may leave entries of its own; clearing them makes an expected error of 0 mean
        // that the run reported nothing.
        CurrentErrorRoot().Root().TrimTo(0);
        application->SetDelegate(RefPointer<StartingDelegate>(new StartingDelegate(scrapp.Get())).Get());
        EXPECT_EQ(application->Run(), c.result);
        EXPECT_EQ(NewestValue(), c.error) << NewestText();
        // Null when the start failed. The graph has to be examined before the application is
        // destroyed, because that drops it.
        auto* graph = dynamic_cast<TestGraph*>(scrapp->GetStateGraph());
        EXPECT_EQ(graph != nullptr, c.starts);
        EXPECT_EQ(graph ? graph->updates : 0u, c.updates);
        // Destroying the application stops the delegate, which passes the call on to the scripted
        // application; the local graph pointer must not be used after this.
        application.reset();
        EXPECT_EQ(scrapp->GetStateGraph(), nullptr);
    }
}
