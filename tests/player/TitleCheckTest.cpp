/*
 * Writes small titles to a temporary folder, runs the title check on them and compares the
 * problems it lists with those expected, script line included. Most cases hand a map of file names
 * and contents to the Check helper, which returns each problem as text relative to the title's
 * folder. ExpectProblems then matches by the beginning of each text and by the number of problems,
 * but not by their order; tables with at most one problem per case search for a part of the text
 * instead. A start script that begins with kApp gets kScreen appended, so the lines of a case
 * start at 6 and the shared screen comes after them. Two tests use TitleCheck directly, since they
 * also need its return value.
 */
#include "TitleCheckTestSupport.h"

#include "check/TitleCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

const char* kApp = "[App]\nProductName = Checked\nSearchPath = Scripts(Primary)\nGraph = Main\nFonts = Fonts\n";
// The screen every title needs, after the rest of the start script so that
// the lines of the cases stay where they are written.
const char* kScreen = "\n[Viewport]\nClass = Viewport\nCursor = Pointer\n[Pointer]\nClass = DravikCursor\n"
                      "[Fonts]\nClass = FontCache\n";

// The problems of a title, as "file:line: text" with the file relative to
// the title's folder.
std::vector<std::string> Check(const std::map<std::string, std::string>& files)
{
    TempFolder title;
    bool scripts = false;
    for (const auto& [name, text] : files) {
        // The whole of kApp must stand at the very start of the text for the screen to be added.
        // kScreen opens with a line break, so it cannot run into a last line that lacks one.
        WriteFile(title / name, name == "Start.ini" && text.rfind(kApp, 0) == 0 ? text + kScreen : text);
        // Only the beginning of the name is compared, so Scripts.trn counts as well as
        // Scripts/A.ini. That matters to the archive cases: a folder made beside the archive would
        // be used in its place.
        scripts = scripts || name.rfind("Scripts", 0) == 0;
    }
    // The search folder most titles here name is there unless a case says.
    if (!scripts)
        std::filesystem::create_directories(title / "Scripts");
    return CheckedProblems(title);
}

// Whether every expected line begins one of the problems, and there are no others.
void ExpectProblems(const std::vector<std::string>& problems, const std::vector<std::string>& expected)
{
    // Collects every problem found, so that a failure shows the full list and not only the line
    // that was missed.
    std::string all;
    for (const std::string& line : problems)
        all += "\n  " + line;
    // EXPECT and not ASSERT, so that after a wrong count the missing lines are still named. This
    // count is what catches a problem nobody expected.
    EXPECT_EQ(problems.size(), expected.size()) << all;
    for (const std::string& want : expected) {
        bool found = false;
        // An expected line may stop early, which lets a case leave out the tail of a long message.
        // Each one is looked for in the whole list, so the cases may order their lines as they
        // read best.
        for (const std::string& line : problems)
            found = found || line.compare(0, want.size(), want) == 0;
        EXPECT_TRUE(found) << "missing: " << want << all;
    }
}

} // namespace

// Guards against false alarms: a title with a section in another script, a long chain of scripts,
// and a complete title from the source tree must all come out with an empty list.
TEST(TitleCheck, CleanTitlesHaveNoProblems)
{
    // Nothing is left dangling here: A has its Class in the script its Defined names, and the
    // Progress in its OpenAction asks for action 0, which the graph declares from A to B.
    EXPECT_TRUE(Check({ { "Start.ini",
                            std::string(kApp)
                                + "[Main]\nClass = StateGraph\nStartState = A\nEndState = B\nAction = A, 0, B\n"
                                  "[A]\nDefined = A.ini\n[B]\nClass = State\n" },
                          { "Scripts/A.ini", "[A]\nClass = NavigationState\nOpenAction = Progress\n" } })
                    .empty());

    // A long chain of Defined that never comes back is no circle.
    std::map<std::string, std::string> chain { { "Start.ini",
        std::string(kApp) + "[Main]\nClass = StateGraph\nStartState = A\n[A]\nDefined = A1.ini\n" } };
    // Files A1 to A15 each hand the section on to the next, and A16 at last gives it a Class. With
    // the step from Start.ini that makes 16 hops, none of which returns to an earlier file.
    for (int hop = 1; hop < 16; ++hop)
        chain["Scripts/A" + std::to_string(hop) + ".ini"] = "[A]\nDefined = A" + std::to_string(hop + 1) + ".ini\n";
    chain["Scripts/A16.ini"] = "[A]\nClass = State\n";
    // Reports each problem as a failure of its own, so the text is seen and not just that the list
    // was not empty.
    for (const std::string& problem : Check(chain))
        ADD_FAILURE() << problem;

    // This title already lies on disk, so it is checked in place without the helper.
    TitleCheck check;
    EXPECT_TRUE(check.Check(String::FromUtf8(SourcePath("tests/titles/Flow/Start.ini"))));
    for (const TitleProblem& problem : check.Problems())
        ADD_FAILURE() << FormatTitleProblem(problem);
}

// None of these scripts starts with kApp, so no screen is appended and the missing sections stay
// missing.
TEST(TitleCheck, StartScriptProblems)
{
    ExpectProblems(Check({ { "Other.ini", "" } }), { "Start.ini: the start script does not exist" });
    // A problem with no line to point at, such as a section that is not there, is given with the
    // file name alone.
    ExpectProblems(Check({ { "Start.ini", "[Title]\nName = x\n" } }),
        { "Start.ini: the start script has no section [App]",
            "Start.ini: the start script has no section [Viewport]" });
    // The line given is the one where the comment opens. It is the only problem expected, although
    // the script has no viewport either: what follows from the unclosed comment is not listed.
    ExpectProblems(Check({ { "Start.ini", "[App]\n/* never closed\nProductName = x\n" } }),
        { "Start.ini:2: a comment is not closed" });
    // Missing keys are put at the section's own line, 1, and bad values at the line of their key.
    // The two SearchPath folders fail in different ways: A has a known group but is not on disk, B
    // has a group that is not known and is listed for that alone. The Locale value has a group but
    // no folder name before it.
    ExpectProblems(Check({ { "Start.ini",
                       "[App]\nSearchPath = A(Primary), B(Tertiary)\nLocale = (Primary)\n"
                       "SecondaryVolumeIdent = \xc3\xa9t\xc3\xa9\nGraph = A, B\n" } }),
        {
            "Start.ini:1: the section [App] has no ProductName",
            "Start.ini:2: the SearchPath folder \"B\" names no group",
            "Start.ini:2: warning: the folder \"A\" of SearchPath is not there",
            "Start.ini:3: the Locale folder \"\" cannot be added",
            "Start.ini:4: SecondaryVolumeIdent holds a character that is not ASCII",
            "Start.ini:5: Graph must hold exactly one name",
            "Start.ini:1: the section [App] has no Fonts",
            "Start.ini: the start script has no section [Viewport]",
        });
}

// A search folder whose archive stands in its place but does not open is named
// as such, not only through the files it would have held.
TEST(TitleCheck, ArchivesThatDoNotOpen)
{
    const std::string graph = std::string(kApp) + "[Main]\nClass = StateGraph\nStartState = A\n[A]\nClass = State\n";
    // The last archive is built with an explicit length of 18 because it contains zero bytes, at
    // the first of which a plain C string would end.
    struct Case {
        const char* name;
        std::string archive;
    } cases[] = {
        { "not an archive", "plain text" },
        { "empty", "" },
        { "a header whose size is not the file's", std::string("TARN\0\0\0\0\0\0\0\x40\0\x01\0\0\0\0", 18) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectProblems(Check({ { "Start.ini", graph }, { "Scripts.trn", c.archive } }),
            { "Start.ini:3: the SearchPath folder \"Scripts\" is the archive \"Scripts.trn\", which is damaged or not "
              "an archive" });
    }
    // With a real Scripts folder present, the same empty archive goes unmentioned: the folder is
    // what the search path uses.
    ExpectProblems(Check({ { "Start.ini", graph }, { "Scripts.trn", "" }, { "Scripts/A.txt", "" } }), {});
}

// A search folder that is not there is dropped by the play, which plays on
// with the files found elsewhere: a warning at the key that names it.
TEST(TitleCheck, MissingSearchFoldersAreWarnings)
{
    // Done without the helpers because the whole text is compared, with the full paths in it, and
    // because the return value matters too.
    TempFolder title;
    WriteFile(title / "Start.ini",
        "[App]\nProductName = Checked\nSearchPath = Scripts(Primary), Gone(Primary)\nLocale = Text(Primary)\n"
        "Graph = Main\nFonts = Fonts\n[Main]\nClass = StateGraph\nStartState = A\n[A]\nClass = State\n"
            + std::string(kScreen));
    std::filesystem::create_directories(title / "Scripts");
    TitleCheck check;
    // Check still returns true, although two warnings are listed below.
    EXPECT_TRUE(check.Check(String::FromUtf8(title / "Start.ini")));
    std::vector<std::string> lines;
    for (const TitleProblem& problem : check.Problems())
        lines.push_back(FormatTitleProblem(problem));
    std::string start = title / "Start.ini";
    // The closing bracket is joined to the folder name before the path is put together, so the
    // text ends with the path and then the bracket.
    EXPECT_EQ(lines,
        (std::vector<std::string> {
            start + ":3: warning: the folder \"Gone\" of SearchPath is not there (looked for as " + title / "Gone)",
            start + ":4: warning: the folder \"Text\" of Locale is not there (looked for as " + title / "Text)",
        }));
}

// Every value that does not parse is listed with its line, in every script reached.
TEST(TitleCheck, EveryBadValueIsListed)
{
    ExpectProblems(Check({ { "Start.ini",
                               std::string(kApp)
                                   + "Bad = (\n\n[Main]\nClass = StateGraph\n"
                                     "StartState = A\nOther = \"open\n[A]\nDefined = A.ini\n" },
                       { "Scripts/A.ini", "; a comment\n[A]\nClass = State\nWorse = ((\n" } }),
        {
            "Start.ini:6: the value of Bad does not parse",
            "Start.ini:11: the value of Other does not parse",
            "Scripts/A.ini:4: the value of Worse does not parse",
        });
}

// Each state of one graph fails in its own way, and the line given shows where the fault is to be
// mended. A is the sound one among them.
TEST(TitleCheck, NamesAndClassesOfTheGraph)
{
    // A missing section is put at the key that names it (9), an unknown class at the Class key
    // (19), and a section without Class at its heading (22). Class names are matched with their
    // case, so buttoncontrol is not ButtonControl. For F the script is found but lacks the
    // section, and the line is that of the State key (14), not of Defined. G goes from G1.ini to
    // G2.ini and back, and the circle is put at the Defined that closes it, in G2.ini.
    ExpectProblems(Check({ { "Start.ini",
                               std::string(kApp)
                                   + "[Main]\nClass = NavigationStateGraph\n"
                                     "StartState = A\n" // 8
                                     "State = Gone\n" // 9
                                     "State = B\n" // 10
                                     "State = C\n" // 11
                                     "State = D\n" // 12
                                     "State = E\n" // 13
                                     "State = F\n" // 14
                                     "State = G\n" // 15
                                     "[A]\nClass = State\n" // 16
                                     "[B]\nClass = buttoncontrol\n" // 18, 19
                                     "[C]\nDefined = Nowhere.ini\n" // 20, 21
                                     "[D]\nTag = no class\n" // 22
                                     "[E]\nClass = StateGraph\n" // 24, 25
                                     "[F]\nDefined = F.ini\n" // 26, 27
                                     "[G]\nDefined = G1.ini\n" }, // 28, 29
                       { "Scripts/F.ini", "[Other]\nClass = State\n" }, { "Scripts/G1.ini", "[G]\nDefined = G2.ini\n" },
                       { "Scripts/G2.ini", "[G]\nDefined = G1.ini\n" } }),
        {
            "Start.ini:9: names the section \"Gone\", which is missing",
            "Start.ini:19: the Class \"buttoncontrol\" is not known to this player",
            "Start.ini:21: Defined names \"Nowhere.ini\", which is not on the search path",
            "Start.ini:22: the section \"D\" has no Class",
            "Start.ini:25: \"E\" must be a state, not a StateGraph",
            "Start.ini:14: names the section \"F\", which is missing from",
            "Scripts/G2.ini:2: Defined leads round in a circle",
        });
}

// Covers the names and numbers inside a graph section: states listed twice or without a name, and
// actions that repeat a number or name something the graph does not list.
TEST(TitleCheck, StatesAndActionsOfTheGraph)
{
    const char* states = "[A]\nClass = State\n[B]\nClass = State\n[C]\nClass = State\n";
    ExpectProblems(Check({ { "Start.ini",
                       std::string(kApp)
                           + "[Main]\nClass = StateGraph\n"
                             "State = A\n" // 8
                             "State = B\n" // 9
                             "State = a\n" // 10
                             "State =\n" // 11
                             "Action = A, 0, B\n" // 12
                             "Action = A, 0, B\n" // 13
                             "Action = A, -1, B\n" // 14
                             "Action = X, 1, Y\n" // 15
                             "AutoAction = 3, C\n" // 16
                             "AutoAction = 3, B\n" // 17
                           + states } }),
        {
            "Start.ini:6: the graph \"Main\" has no StartState",
            "Start.ini:10: the state \"a\" is listed twice",
            "Start.ini:11: State has no state name",
            "Start.ini:13: Action \"A\", 0 is declared twice",
            "Start.ini:14: Action has a negative number",
            "Start.ini:15: Action names \"X\", which is not a state of the graph",
            "Start.ini:15: Action names \"Y\", which is not a state of the graph",
            "Start.ini:16: AutoAction names \"C\", which is not a state of the graph",
            "Start.ini:17: AutoAction 3 is declared twice",
        });
}

// A RecursiveState plays another graph, and its AutoProgress maps an EndState of that graph to an
// action of the graph around it. Both ends of the mapping are checked, and one line can fail at
// both.
TEST(TitleCheck, RecursiveAndNavigationStates)
{
    ExpectProblems(Check({ { "Start.ini",
                       std::string(kApp)
                           + "[Main]\nClass = StateGraph\nStartState = R\nState = N\nState = Lone\n"
                             "[R]\nClass = RecursiveState\nGraph = Sub\n" // 11, 12, 13
                             "AutoProgress = Middle, 0\n" // 14
                             "AutoProgress = Done, 0\n" // 15
                             "AutoProgress = Done, 1\n" // 16
                             "[Sub]\nClass = StateGraph\nStartState = Middle\nEndState = Done\n"
                             "[Middle]\nClass = State\n[Done]\nClass = State\n"
                             "[N]\nClass = NavigationState\nOnMessage =\n" // 25, 26, 27
                             "[Lone]\nClass = RecursiveState\nAutoProgress = Done, 0\n" } }), // 27-29
        {
            "Start.ini:14: AutoProgress names \"Middle\", which is no EndState of the Graph \"Sub\"",
            "Start.ini:16: AutoProgress maps \"Done\" twice",
            // R and Lone have no actions of their own in Main.
            "Start.ini:14: AutoProgress asks for action 0, which the graph \"Main\" does not declare from this state",
            "Start.ini:15: AutoProgress asks for action 0, which the graph \"Main\" does not declare",
            "Start.ini:16: AutoProgress asks for action 1, which the graph \"Main\" does not declare",
            "Start.ini:30: AutoProgress asks for action 0, which the graph \"Main\" does not declare",
            "Start.ini:27: OnMessage has no message name",
            "Start.ini:28: the RecursiveState \"Lone\" has no Graph: entering it ends its own graph at the built-in "
            "end state",
            "Start.ini:30: AutoProgress needs a Graph",
        });
}

TEST(TitleCheck, WhatOnlyTheBuildSees)
{
    // A graph whose own action clashes with the one its AutoAction gives
    // every state, which no rule of the reading knows.
    ExpectProblems(Check({ { "Start.ini",
                       std::string(kApp)
                           + "[Main]\nClass = StateGraph\nStartState = A\nState = B\n"
                             "AutoAction = 0, B\nAction = A, 0, A\n[A]\nClass = State\n[B]\nClass = State\n" } }),
        { "Start.ini:4: the Graph \"Main\" does not build: Action 256 from the state \"A\"" });
}

// What the screens name: the viewport's cursor and controls, the controls'
// children, augmentations, pictures, fonts and texts, and movie files.
TEST(TitleCheck, ScreensAndTheirControls)
{
    // The [App] section is written out because kApp would bring kScreen along, and its viewport
    // has the Cursor that this case must lack.
    const std::string app = "[App]\nProductName = Screens\nSearchPath = Scripts(Primary)\nGraph = Main\n"
                            "Fonts = Fonts\n[Fonts]\nClass = FontCache\n[Body]\nName = Sans\n";
    const std::string graph = "[Main]\nClass = StateGraph\nStartState = Menu\nState = Other\n";
    // Two names are used in the wrong role. Help is a control of the viewport and also its own
    // augmentation, so it fails as a name taken twice (22) and for its class (18). Menu is a state
    // that the viewport names as a control (26), yet its button is still checked as part of the
    // state. Pictures and text tables that are not found are errors, while the font without a
    // section is only a warning, as the default face stands in.
    ExpectProblems(Check({ { "Start.ini",
                               app + graph // lines 1-13
                                   + "[Viewport]\nClass = Viewport\nControl = Help, Menu\n" // 14-16
                                     "[Help]\nClass = Control\nBitmap = Help.bmp\nFont = Body\n" // 17-20
                                     "Text = Missing(Demo.loc)\nAugmentation = Hide, Help\n" // 21, 22
                                     "[Hide]\nClass = HideOnEscAugmentation\n" // 23, 24
                                     "[Menu]\nClass = NavigationState\nControl = Play\n" // 25-27
                                     "[Play]\nClass = ButtonControl\nUpBitmap = Up.bmp\n" // 28-30
                                     "DownBitmap = Gone.bmp\nUpFont = Heading\n" // 31, 32
                                     "RolloverText = Name(Nowhere.loc)\n" // 33
                                     "[Other]\nClass = State\n" },
                       { "Scripts/Help.bmp", SmallPictureFile() }, { "Scripts/Up.bmp", SmallPictureFile() },
                       { "Scripts/Demo.loc", "Present = here\n" } }),
        {
            "Start.ini:14: the viewport \"Viewport\" names no Cursor",
            "Start.ini:21: Text names the text \"Missing\", which the table \"Demo.loc\" does not hold",
            "Start.ini:22: the name \"Help\" is taken twice among the children of \"Viewport\"",
            "Start.ini:18: \"Help\" must be an augmentation, not a Control",
            "Start.ini:31: DownBitmap names the file \"Gone.bmp\", which is not on the search path",
            "Start.ini:32: warning: UpFont names the font \"Heading\", which has no section: the default face is used",
            "Start.ini:33: RolloverText names the text table \"Nowhere.loc\", which is not on the search path",
            "Start.ini:26: \"Menu\" must be a control, not a NavigationState",
        });
}

// A screen the player cannot open is listed, as the player would refuse it:
// no side below 1 or above a bitmap's, and what does not read as a number.
TEST(TitleCheck, ViewportSizes)
{
    // Five lines, as the comment says, which puts [Viewport] at 11 and the Size under test at 14.
    const std::string graph = "[Main]\nClass = StateGraph\nStartState = A\n[A]\nClass = State\n"; // 6-10
    const std::string problem = "Start.ini:14: the viewport's Size is not a width and a height from 1 to 16384";
    // The accepted sizes include both ends, 1 and 16384. The refused ones go just past them (0 and
    // 16385), and also try a number too large for 32 bits, the word nan and a value that is no
    // number at all.
    const struct {
        const char* size;
        bool refused;
    } cases[] = {
        { "640, 480", false },
        { "1, 1", false },
        { "16384, 16384", false },
        { "0, 0", true },
        { "640, 0", true },
        { "-640, -480", true },
        { "16385, 1", true },
        { "100000, 100000", true },
        { "99999999999, 480", true },
        { "nan, nan", true },
        { "junk, 480", true },
    };
    // A second Size of 0, 0 follows the one under test in every case. The accepted sizes still
    // give no problem, so the first Size is the one that counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Not kApp, which would bring a second viewport along.
        std::string start = "[App]\nProductName = Sized\nSearchPath = Scripts(Primary)\nGraph = Main\nFonts = Fonts\n"
            + graph + "[Viewport]\nClass = Viewport\nCursor = Pointer\nSize = " + c.size
            + "\nSize = 0, 0\n" // 11-15
              "[Pointer]\nClass = DravikCursor\n[Fonts]\nClass = FontCache\n";
        std::vector<std::string> expected;
        if (c.refused)
            expected.push_back(problem);
        ExpectProblems(Check({ { "Start.ini", start } }), expected);
    }
}

// Movie and sound files of the movie state and the media controls, which
// must be there and open as the players open them; an ambient candidate's
// second value is its weight, not a file.
TEST(TitleCheck, MoviesAndSounds)
{
    // Real media files are borrowed from another test title, so that Intro.mov and Music.wav open
    // and only the files meant to fail are listed.
    std::string movie = ReadText(SourcePath("tests/titles/Media/data/frames.mov"));
    std::string sound = ReadText(SourcePath("tests/titles/Media/data/pcm16.wav"));
    ExpectProblems(Check({ { "Start.ini",
                               std::string(kApp)
                                   + "[Main]\nClass = StateGraph\nStartState = Film\nState = Show\n" // 6-9
                                     "[Film]\nClass = FullscreenMovieState\nMovie = Intro.mov, Lost.wav\n" // 10-12
                                     "Sound = Gone.wav\n" // 13
                                     "[Show]\nClass = NavigationState\nControl = Clip, Ambient, Tune\n" // 14-16
                                     "[Clip]\nClass = MovieControl\nMovie = Intro.mov, Music.wav\nMovie = No.mov\n"
                                     // 17-20
                                     "[Ambient]\nClass = AmbientMovieControl\nMovie = Intro.mov, 3\n" // 21-23
                                     "[Tune]\nClass = SoundControl\nSound = Silence.wav\nSound = Empty.wav\n"
                                     // 24-27
                                     "Sound = Text.wav\n" }, // 28
                       { "Scripts/Intro.mov", movie }, { "Scripts/Music.wav", sound }, { "Scripts/Empty.wav", "" },
                       { "Scripts/Text.wav", "RIFF, but only in name" } }),
        {
            "Start.ini:10: the movie state moves on with action 0, which the graph \"Main\" does not declare",
            "Start.ini:12: Movie names the file \"Lost.wav\", which is not on the search path",
            "Start.ini:13: Sound names the file \"Gone.wav\", which is not on the search path",
            "Start.ini:20: Movie names the file \"No.mov\", which is not on the search path",
            "Start.ini:26: Sound names the file \"Silence.wav\", which is not on the search path",
            "Start.ini:27: Sound names the file \"Empty.wav\", which does not open: not a media file",
            "Start.ini:28: Sound names the file \"Text.wav\", which does not open: not a media file",
        });
}

// The numbers a state asks its graph for must lead somewhere, or the graph
// ends at its built-in end state: an "AutoAction" serves every state but its
// own target, an "Action" only its source.
TEST(TitleCheck, ProgressNumbersLeadSomewhere)
{
    ExpectProblems(Check({ { "Start.ini",
                       std::string(kApp)
                           + "[Main]\nClass = StateGraph\nStartState = Menu\nState = Game\nState = Film\n" // 6-10
                             "AutoAction = 0, Menu\nAction = Menu, 2, Game\n" // 11, 12
                             "[Menu]\nClass = NavigationState\n" // 13, 14
                             "OnMessage = Play, SetVar(Step(Flow), 1), Progress(2)\n" // 15
                             "OnMessage = Back, Progress\n" // 16: the AutoAction leads Menu nowhere
                             "OnMessage = Progress, Progress(3)\n" // 17: a message named so is no action
                             "[Game]\nClass = NavigationState\nOpenAction = Progress\n" // 18-20
                             "CloseAction = Progress(2)\n" // 21: only Menu has action 2
                             "[Film]\nClass = FullscreenMovieState\n" } }),
        {
            "Start.ini:16: OnMessage asks for action 0, which the graph \"Main\" does not declare from this state",
            "Start.ini:17: OnMessage asks for action 3",
            "Start.ini:21: CloseAction asks for action 2",
        });
}

// What the player refuses while it makes a screen, each case one screen of
// controls with the one problem expected of it; the clean cases are the
// near misses that it accepts.
TEST(TitleCheck, ScreensThePlayerRefusesToMake)
{
    // Ends inside [Menu], so each screen's leading Control key belongs to that state. The action
    // from Menu to itself keeps the graph free of problems of its own.
    const std::string graph = "[Main]\nClass = StateGraph\nStartState = Menu\nAction = Menu, 0, Menu\n"
                              "[Menu]\nClass = NavigationState\n";
    // The circles are shown with the path that leads round, from the control back to itself.
    // SubControl makes children only for a class that uses it, so an OnMessageControl can contain
    // itself that way and a plain Control cannot. Controls need unique names only among the
    // children of one parent, which is why C may stand under both A and B. An augmentation is
    // counted with the children of the screen, so Hide under two different controls clashes. A
    // colon is refused in a name because actions use it to part the names of a path, as in
    // panel:knob.
    const struct {
        const char* what;
        std::string screen;
        const char* problem;
    } cases[] = {
        { "a control inside itself", "Control = A\n[A]\nClass = Control\nControl = A\n",
            "the control \"A\" contains itself (A > A)" },
        { "a circle of controls", "Control = A\n[A]\nClass = Control\nControl = B\n[B]\nClass = Control\nControl = A\n",
            "the control \"A\" contains itself (A > B > A)" },
        { "a panel among its own sub-controls",
            "Control = Panel\n[Panel]\nClass = OnMessageControl\nSubControl = Knob\n[Knob]\nClass = Control\n"
            "Control = Panel\n",
            "the control \"Panel\" contains itself (Panel > Knob > Panel)" },
        { "a plain control's SubControl is no child", "Control = A\n[A]\nClass = Control\nSubControl = A\n", "" },
        { "a control named twice on a screen",
            "Control = A\nControl = B, a\n[A]\nClass = Control\n[B]\nClass = Control\n",
            "the name \"a\" is taken twice among the children of \"Menu\"" },
        { "an augmentation named by two controls of a screen",
            "Control = A, B\n[A]\nClass = Control\nAugmentation = Hide\n[B]\nClass = Control\nAugmentation = Hide\n"
            "[Hide]\nClass = HideOnEscAugmentation\n",
            "the name \"Hide\" is taken twice among the children of \"Menu\"" },
        { "the same names under different parents",
            "Control = A, B\n[A]\nClass = Control\nControl = C\n[B]\nClass = Control\nControl = C\n"
            "[C]\nClass = Control\n",
            "" },
        { "a blinking control that is no button",
            "Control = A\n[A]\nClass = Control\nAugmentation = Blink\n[Blink]\nClass = BlinkingButtonAugmentation\n",
            "the BlinkingButtonAugmentation \"Blink\" attaches only to a button, not to the Control \"A\"" },
        { "a blinking checkbox",
            "Control = A\n[A]\nClass = CheckboxControl\nAugmentation = Blink\n[Blink]\nClass = "
            "BlinkingButtonAugmentation\n",
            "" },
        { "a negative size", "Control = A\n[A]\nClass = Control\nSize = 10, -1\n",
            "a control's Size cannot be negative" },
        { "an empty size", "Control = A\n[A]\nClass = Control\nSize = 0, 0\n", "" },
        { "the reserved name", "Control = Parent\n[Parent]\nClass = Control\n", "the name Parent is reserved" },
        { "a name with a colon", "Control = \"A:B\"\n[A:B]\nClass = Control\n", "whose name holds one of" },
    };
    // The one expected text is searched for anywhere in the problem, without file or line, so
    // these cases do not depend on where a section stands.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems = Check({ { "Start.ini", std::string(kApp) + graph + c.screen } });
        std::vector<std::string> expected;
        if (*c.problem)
            expected.push_back(c.problem);
        // Stops the test when the count is wrong, since the lines after it read the first problem
        // without asking whether there is one.
        ASSERT_EQ(problems.size(), expected.size()) << (problems.empty() ? "" : problems.front());
        if (!expected.empty()) {
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }
}

// What the player refuses in the title as a whole: a title name that
// leaves the maker's folder, a cursor that takes the font cache's name, a
// sub-graph whose end state leads nowhere.
TEST(TitleCheck, TitlesThePlayerRefusesToStart)
{
    // Sound by itself, so in the first title only the product name and the cursor can be listed.
    const std::string graph = "[Main]\nClass = StateGraph\nStartState = A\nAction = A, 0, A\n[A]\nClass = State\n";
    ExpectProblems(Check({ { "Start.ini",
                       "[App]\nProductName = ../Elsewhere\nGraph = Main\nFonts = Fonts\n" + graph
                           + "[Viewport]\nClass = Viewport\nCursor = Fonts\n[Fonts]\nClass = FontCache\n" } }),
        {
            "Start.ini:2: the ProductName \"../Elsewhere\" climbs out of the maker's folder",
            "Start.ini:13: the cursor \"Fonts\" has the name of the font cache",
            "Start.ini:15: \"Fonts\" must be a cursor, not a FontCache",
        });
    // Won is mapped to action 0, which Main declares from R, so that half of the sub-graph is in
    // order. Lost is an EndState without a mapping, and the problem is put at the heading of R,
    // since there is no key to point at.
    ExpectProblems(Check({ { "Start.ini",
                       std::string(kApp)
                           + "[Main]\nClass = StateGraph\nStartState = R\nAction = R, 0, R\n" // 6-9
                             "[R]\nClass = RecursiveState\nGraph = Sub\nAutoProgress = Won, 0\n" // 10-13
                             "[Sub]\nClass = StateGraph\nStartState = Play\nEndState = Won\nEndState = Lost\n"
                             "[Play]\nClass = State\n[Won]\nClass = State\n[Lost]\nClass = State\n" } }),
        { "Start.ini:10: the EndState \"Lost\" of the Graph \"Sub\" has no AutoProgress here" });
}

namespace {

// A version-2 text table of the keys and texts.
std::string Table(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The length is given so that the zero byte after the 2 is kept; without it the string would
    // stop at one character. Every key and every text ends with a zero byte in the same way. An
    // empty list gives these two bytes alone, a table that holds nothing.
    std::string bytes("2\0", 2);
    for (const auto& [key, text] : entries)
        bytes += key + '\0' + text + '\0';
    return bytes;
}

} // namespace

// Every text the scripts use, in text keys, titles and actions alike, is
// looked up for each language folder the title has, and as played without a
// language; a language without a table of its own reads the common one.
TEST(TitleCheck, TextKeysEachLanguageLacks)
{
    // Texts are used in four places here: in an action, in two keys of a control and in the
    // viewport's title. The numbers at the ends of the lines are those of the script.
    std::string start = "[App]\nProductName = Texts\nSearchPath = Scripts(Primary)\nLocale = Text(Primary)\n"
                        "Graph = Main\nFonts = Fonts\n" // 1-6
                        "[Main]\nClass = StateGraph\nStartState = Menu\nAction = Menu, 0, Menu\n" // 7-10
                        "[Menu]\nClass = NavigationState\nControl = Label\n" // 11-13
                        "OpenAction = Message(Label(Text(Bye(Demo.loc))))\n" // 14
                        "[Label]\nClass = Control\nText = Hello(Demo.loc)\n" // 15-17
                        "UpText = Greeting(Menu.loc)\n" // 18: not a button, but read as a text all the same
                        "[Viewport]\nClass = Viewport\nCursor = Pointer\nTitle = Name(Demo.loc)\n" // 19-22
                        "[Pointer]\nClass = DravikCursor\n[Fonts]\nClass = FontCache\n";
    // DA has its own Demo.loc without Bye, and the common table that does have it is not asked: a
    // language's table replaces the common one as a whole. FR has no tables, so it reads the
    // common Demo.loc and adds no problem. Menu.loc exists only under the languages, so playing
    // without one does not find it. The NAME of EN answers to Name, as the case of a key does not
    // matter.
    ExpectProblems(Check({ { "Start.ini", start },
                       { "Scripts/Demo.loc", Table({ { "Name", "Demo" }, { "Hello", "Hello" }, { "Bye", "Bye" } }) },
                       { "Text/EN/Demo.loc", Table({ { "NAME", "Demo" }, { "Hello", "Hi" }, { "Bye", "Bye" } }) },
                       { "Text/DA/Demo.loc", Table({ { "Name", "Demo" }, { "Hello", "Hej" } }) },
                       { "Text/EN/Menu.loc", Table({ { "Greeting", "Welcome" } }) }, { "Text/DA/Menu.loc", Table({}) },
                       { "Text/FR/Other.txt", "" } }),
        {
            "Start.ini:14: OpenAction names the text \"Bye\", which the table \"Demo.loc\" of the language \"DA\" "
            "does not hold",
            "Start.ini:18: UpText names the text \"Greeting\", which the table \"Menu.loc\" of the language \"DA\" "
            "does not hold",
            "Start.ini:18: UpText names the text table \"Menu.loc\", which is not on the search path when no language "
            "is chosen",
        });
}

// The names a screen's actions send to are looked up as the player looks
// them up from the screen; a name nothing answers fails the action, which
// keeps an opening screen from being entered. The clean cases are names
// that reach something, or that are only known at play time.
TEST(TitleCheck, MessagesToNamesNothingAnswers)
{
    // Ends inside [Menu], and the action under test is added as one more key of that state.
    const std::string graph = "[Main]\nClass = StateGraph\nStartState = Menu\nState = Other\n"
                              "Action = Menu, 0, Other\nAction = Other, 0, Menu\n[Other]\nClass = State\n"
                              "[Menu]\nClass = NavigationState\nControl = Panel\n";
    // After the screen's action: its controls, and a top-level control "Help".
    const std::string screen = "\n[Panel]\nClass = Control\nControl = Knob\nAugmentation = Hide\n"
                               "[Knob]\nClass = Control\n[Hide]\nClass = HideOnEscAugmentation\n"
                               "[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = Help\n"
                               "[Pointer]\nClass = DravikCursor\n[Fonts]\nClass = FontCache\n[Help]\nClass = Control\n";
    // Knob is reached only through its parent, as panel:knob, while Hide is reached by its bare
    // name and not as Panel:Hide. A leading ^ looks among the viewport's controls, so ^Help is
    // found and ^Panel is not. An action inside If is looked up too. The end of the text depends
    // on the key, because a failed action has other results in OpenAction, CloseAction and
    // OnMessage. The first value of OnMessage is the message waited for, so Gone(Panel) there
    // names no target.
    const struct {
        const char* action;
        const char* problem;
    } cases[] = {
        { "OpenAction = Message(Panel(Show))", "" },
        { "OpenAction = Message(Hide(Show), panel:knob(Show), ^Help(Show), :Other(Show), (Clicked))", "" },
        { "OpenAction = Message(Parent(Show)), Subscribe(Panel), Unsubscribe", "" },
        { "OpenAction = Message(@Target(Vars), %Panel(Attribute(To)))", "" },
        { "OpenAction = Message(Pannel(Show))",
            "OpenAction: Message names \"Pannel\", which the screen \"Menu\" does not reach: the screen cannot be "
            "entered" },
        { "OpenAction = Message(Knob(Show))", "Message names \"Knob\"" },
        { "OpenAction = Message(Panel:Hide(Show))", "Message names \"Panel:Hide\"" },
        { "OpenAction = Message(^Panel(Show))", "Message names \"^Panel\"" },
        { "OpenAction = Message(:Nowhere(Show))", "Message names \":Nowhere\"" },
        { "OpenAction = If(Tag(x), Message(Gone(Show)))", "Message names \"Gone\"" },
        { "CloseAction = Subscribe(Nobody)",
            "CloseAction: Subscribe names \"Nobody\", which the screen \"Menu\" does not reach: the graph ends at its "
            "built-in end state" },
        { "OnMessage = Message(Panel), Message(Gone(Show))",
            "OnMessage: Message names \"Gone\", which the screen \"Menu\" does not reach: the action fails" },
        { "OnMessage = Gone(Panel), Message(Panel(Show))", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        std::string start = "[App]\nProductName = Sent\nGraph = Main\nFonts = Fonts\n" + graph + c.action + screen;
        std::vector<std::string> problems = Check({ { "Start.ini", start } });
        // At most one problem per case, and the test stops here if the count differs, before the
        // first one is read.
        ASSERT_EQ(problems.size(), *c.problem ? 1u : 0u) << (problems.empty() ? "" : problems.front());
        if (*c.problem) {
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }
}

// States that move on as soon as they are entered, round in a circle, move
// the graph for ever within one update: the player gives up on them at its
// built-in end state. A chain that comes to a state that waits is fine.
TEST(TitleCheck, StatesThatMoveOnInACircle)
{
    // A, B and Film each move on when entered: A by action 0, B by action 2, and Film by action 0
    // as a movie state without a Movie. Rest moves on only if its condition holds, so it counts as
    // a state that waits.
    const std::string states = "[A]\nClass = NavigationState\nOpenAction = SetVar(Seen(A), 1), Progress\n"
                               "[B]\nClass = NavigationState\nOpenAction = Progress(2)\n"
                               "[Film]\nClass = FullscreenMovieState\n"
                               "[Rest]\nClass = NavigationState\nOpenAction = If(Tag(x), Progress)\n";
    // The path starts at the StartState A and repeats it at the end. In the second case B also
    // leads to A but is no part of the circle, so it is not named. In the third the AutoAction
    // takes A to Film. In the last the way from A ends at Rest, and its declared action back to A
    // does not make a circle.
    const struct {
        const char* actions;
        const char* circle;
    } cases[] = {
        { "Action = A, 0, B\nAction = B, 2, A\n",
            "the states \"A\" > \"B\" > \"A\" move on as soon as they are entered" },
        { "Action = A, 0, Film\nAction = Film, 0, A\nAction = B, 2, A\n", "the states \"A\" > \"Film\" > \"A\"" },
        { "AutoAction = 0, Film\nAction = Film, 0, B\nAction = B, 2, A\n", "\"A\" > \"Film\" > \"B\" > \"A\"" },
        { "Action = A, 0, B\nAction = B, 2, Rest\nAction = Rest, 0, A\nAction = Film, 0, A\n", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        std::vector<std::string> problems = Check({ { "Start.ini",
            std::string(kApp) + "[Main]\nClass = StateGraph\nStartState = A\nState = B\nState = Film\nState = Rest\n"
                + c.actions + states } });
        // Some cases leave states without an action they ask for, which the check may list as
        // well. Only the problems about circles are kept, so the others do not disturb the count.
        std::vector<std::string> circles;
        for (const std::string& problem : problems)
            if (problem.find("round in a circle") != std::string::npos)
                circles.push_back(problem);
        // One circle gives one problem, however many states lie on it.
        ASSERT_EQ(circles.size(), *c.circle ? 1u : 0u) << (circles.empty() ? "" : circles.front());
        if (*c.circle) {
            EXPECT_NE(circles.front().find(c.circle), std::string::npos) << circles.front();
            // The circle belongs to the graph as a whole, so it is put at the heading of [Main],
            // the first line after kApp.
            EXPECT_EQ(circles.front().rfind("Start.ini:6: ", 0), 0u) << circles.front();
        }
    }
}
