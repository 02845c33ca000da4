/*
 * Pins down the exact wording of the problems reported for the three game classes, and which key
 * values pass without one. The table tests build a small script in memory, run the game check on
 * its one game section and compare the whole list of texts. A further test writes a title to disk
 * and runs the full check, which must reach the games through the screen's controls and give line
 * numbers.
 */
#include "check/TitleCheckGames.h"
#include "check/TitleCheck.h"
#include "script/Script.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// A red and a green button, a plain control, and the game of the section
// "Game" below them.
const char* kScreen = "[Red]\nClass = ButtonControl\n[Green]\nClass = CheckboxControl\n[Dial]\nClass = Control\n";

// The keys are pasted in as raw script text, so each must end with its own newline. They belong to
// "Game" because that section comes last. Only the texts are returned, in the order reported; line
// numbers are dropped here.
std::vector<std::string> CheckGame(const std::string& className, const std::string& keys)
{
    Script script;
    script.LoadFromText(String((std::string(kScreen) + "[Game]\nClass = " + className + "\n" + keys).c_str()), true);
    TitleCheck check;
    CheckGameKeys(check, script, String(u"Game"), String(className.c_str()));
    std::vector<std::string> texts;
    for (const TitleProblem& problem : check.Problems())
        texts.push_back(problem.text);
    return texts;
}

using Texts = std::vector<std::string>;

// The list is compared whole, so an extra, missing or reordered problem fails the case; an empty
// list means the keys are accepted.
struct Case {
    const char* keys;
    Texts problems;
};

TEST(TitleCheckGames, TheBoardsLimits)
{
    // The limits are exclusive: with 3 columns hx = 2 passes and hx = 3 does not.
    for (const Case& c :
        { Case { "Bitmap = b.bmp\n", {} }, Case { "Bitmap = b.bmp\nRows = 2\nColumns = 3\nhx = 2\nhy = 1\n", {} },
            Case { "Bitmap = b.bmp\nRows = 1\n", { "Rows must be at least 2" } },
            Case { "Bitmap = b.bmp\nRows = 2\nhy = 2\n", { "hy must be below Rows (2)" } },
            Case { "Bitmap = b.bmp\nColumns = 3\nhx = 3\n", { "hx must be below Columns (3)" } },
            Case { "Rows = 3\n", { "the ScrambleGame \"Game\" has no Bitmap to cut into tiles" } } })
        EXPECT_EQ(CheckGame("ScrambleGame", c.keys), c.problems) << c.keys;
}

TEST(TitleCheckGames, TheSequencesStagesAndButtons)
{
    // Without a Steps key, Length is measured against 4, so Length = 3 fails. With both at 0 only
    // Steps is reported, since 0 is not less than 0.
    for (const Case& c :
        { Case { "Button = :Red\nButton = ^Green\n", {} }, Case { "Length = 10\nSteps = 4\nButton = Screen:Red\n", {} },
            Case { "Length = 3\nButton = :Red\n", { "Length (3) must be at least Steps (4)" } },
            Case { "Length = 0\nSteps = 0\nButton = :Red\n", { "Steps must be at least 1" } },
            Case { "", { "the SimonSaysGame \"Game\" names no Button, so it never starts" } },
            Case { "Button = :Blue\n", { "Button names \":Blue\", which is not a section of this script" } },
            Case { "Button = :Dial\n", { "Button names \":Dial\", which is a Control, not a button" } } })
        EXPECT_EQ(CheckGame("SimonSaysGame", c.keys), c.problems) << c.keys;
}

TEST(TitleCheckGames, TheLocksPadsAndCode)
{
    // Code values count from 0: 3 is the highest for a pad of 4 positions, and 4 is refused. A
    // plain control may be a pad, though it may not be a Button above.
    for (const Case& c : { Case { "Pad = :Dial, 4\nPad = :Red, 2\nCode = 3, 1\n", {} }, Case { "Pad = :Dial, 4\n", {} },
             Case { "Pad = :Dial\n", { "the Pad \":Dial\" has no positions (their number follows the name)" } },
             Case { "Pad = :Knob, 3\n", { "Pad names \":Knob\", which is not a section of this script" } },
             Case { "Pad = :Dial, 4\nPad = :Red, 2\nCode = 3\n", { "Code has 1 values for 2 pads and is ignored" } },
             Case { "Pad = :Dial, 4\nCode = 4\n",
                 { "the code of pad 0 is 4, beyond its 4 positions: the lock can never open" } } })
        EXPECT_EQ(CheckGame("PadlockGame", c.keys), c.problems) << c.keys;
}

TEST(TitleCheckGames, ATitlesGamesAreCheckedWhereTheScreenNamesThem)
{
    TempFolder title;
    // The picture has to exist on the search path, or the board would add a problem about its
    // Bitmap to the expected two.
    WriteFile(title / "Scripts/Board.bmp", SmallPictureFile());
    WriteFile(title / "Start.ini",
        "[App]\nProductName = Games\nSearchPath = Scripts(Primary)\nGraph = Main\nFonts = Fonts\n"
        "[Viewport]\nClass = Viewport\nCursor = Pointer\n[Pointer]\nClass = DravikCursor\n[Fonts]\nClass = FontCache\n"
        "[Main]\nClass = NavigationStateGraph\nStartState = Screen\n"
        "[Screen]\nClass = NavigationState\nControl = Red\nControl = Board\nControl = Simon\n" // 16-20
        "[Red]\nClass = ButtonControl\n" // 21-22
        "[Board]\nClass = ScrambleGame\nBitmap = Board.bmp\nRows = 1\n" // 23-26
        "[Simon]\nClass = SimonSaysGame\nLength = 2\nButton = :Red\n"); // 27-30
    TitleCheck check;
    EXPECT_FALSE(check.Check(String::FromUtf8(title / "Start.ini")));
    Texts lines;
    for (const TitleProblem& problem : check.Problems())
        lines.push_back(std::to_string(problem.line) + ": " + problem.text);
    // These are lines of the script written above, so a line added there before a game shifts
    // them.
    EXPECT_EQ(lines, (Texts { "26: Rows must be at least 2", "29: Length (2) must be at least Steps (4)" }));
}

TEST(TitleCheckGames, OnlyTheGamesAreGames)
{
    for (const char* name : { "ScrambleGame", "SimonSaysGame", "PadlockGame" })
        EXPECT_TRUE(IsGameClass(String(name))) << name;
    // Class names are matched with their exact case.
    for (const char* name : { "scramblegame", "Control", "" })
        EXPECT_FALSE(IsGameClass(String(name))) << name;
}

} // namespace
