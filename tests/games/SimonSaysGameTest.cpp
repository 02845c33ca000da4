/*
 * Plays the game as a title does, with messages to the game and mouse clicks on its buttons, and
 * checks lights, usable buttons and the messages heard. Every test builds a Table from the game's
 * keys. Play starts a show that lights the stage's steps while the buttons stay disabled. Once the
 * show has run out the player repeats the steps, and finishing a stage starts the next show by
 * itself until the last one wins. The position counts steps in the show and then again in the
 * repeat, so a test has to run the show to its end before it clicks.
 */
#include "GameTestSupport.h"
#include "controls/MessengerControlBridge.h"
#include "core/Random.h"
#include "games/MessengerSimonSaysGameControl.h"
#include "games/SimonSaysGameControl.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;
using ScriptedSimon = MessengerControlBridge<MessengerSimonSaysGameControl, SimonSaysGameControl>;

// Three buttons side by side, 50 wide, and the game after them.
std::string Title(const std::string& gameKeys)
{
    // The left edges 0, 60 and 120 are what ClickButton() counts on. The [Simon] section has to
    // stay last, because the caller's keys are simply appended and so belong to it.
    return "[Red]\nClass = ButtonControl\nPosition = 0, 0\nSize = 50, 50\nColor = 200, 0, 0\nDownColor = 255, 90, 90\n"
           "[Green]\nClass = ButtonControl\nPosition = 60, 0\nSize = 50, 50\nColor = 0, 200, 0\n"
           "[Blue]\nClass = ButtonControl\nPosition = 120, 0\nSize = 50, 50\nColor = 0, 0, 200\n"
           "[Simon]\nClass = SimonSaysGame\nPosition = 300, 300\nSize = 10, 10\n"
        + gameKeys;
}

// The order fixes the indexes: 0 is Red, 1 is Green and 2 is Blue. Lit() and the tests turn an
// index into a letter with "RGB"[i], so another order would give wrong letters.
const char* kThreeButtons = "Button = :Red\nButton = :Green\nButton = :Blue\n";

// One title with its three buttons and the game, plus helpers that turn their state into short
// strings.
struct Table {
    explicit Table(const std::string& gameKeys)
        : text(String(Title(gameKeys).c_str()))
        , world(text.Text())
    {
        // Kept in title order, so that the letters of Enabled() line up with those of Lit().
        for (const char16_t* name : { u"Red", u"Green", u"Blue" })
            buttons.push_back(world.Make<ScriptedButton>(name));
        game = world.Make<ScriptedSimon>(u"Simon");
    }
    SimonSaysGameControl& Game() { return *game; }
    MessengerSimonSaysGameControl& Messenger() { return *game; }
    // Also false when the game could not be made at all.
    bool IsLive() { return game && game->GetBody()->IsLive(); }
    void Send(const char16_t* message) { world.Send(Messenger(), message); }
    // Hits the middle of a button: index 2 gives x = 145, inside Blue's 120 to 170.
    void ClickButton(uint32_t index) { world.Click(25 + 60 * float(index), 25); }
    // Which buttons show their lit look, as "R", "G", "B" or "-".
    std::string Lit()
    {
        std::string out;
        for (size_t i = 0; i < Game().ButtonCount(); ++i) {
            auto* watched = Game().GetButton(i);
            // The buttons are disabled during a show, so a light is made by pointing the disabled
            // state at the lit look. Comparing that mapping tells lit from dark without drawing
            // anything.
            bool lit = watched->GetButton()->GetStateMapping(kButtonDisabled) == watched->GetLitLook();
            out += lit ? "RGB"[i] : '-';
        }
        return out;
    }
    std::string Enabled()
    {
        std::string out;
        for (auto& button : buttons)
            out += button->GetBody()->IsUsable() ? 'E' : 'd';
        return out;
    }
    // Frames until the show ends (at most a minute of game time).
    void RunShow()
    {
        // The bound keeps a show that never ends from hanging the test. Running out of frames is
        // not reported here; the checks that follow have to notice it. When no show is on, this
        // returns at once.
        for (int i = 0; i < 6000 && Game().IsShowing(); ++i)
            world.Frames(1);
    }
    // Repeats the stage's part of the sequence from the player's position.
    void Repeat(uint32_t upTo)
    {
        // upTo is one past the last step to click. The position is read once at the start, so from
        // position 1 with upTo 3 the steps 1 and 2 are clicked, whatever the game does in between.
        for (uint32_t step = Game().GetPosition(); step < upTo; ++step)
            ClickButton(Game().GetSequence()[step]);
    }
    // The game's messages, without the buttons' own "Clicked".
    Log Heard()
    {
        Log out;
        // Each call hands over what was sent since the call before it, so a test can check its
        // phases separately.
        for (const std::string& line : world.screen->Take())
            if (line.rfind("Clicked<", 0) != 0)
                out.push_back(line);
        return out;
    }

    // Declared before the world because members are initialised in this order and the world is
    // built from this text.
    String text;
    GameWorld world;
    std::vector<RefPointer<ScriptedButton>> buttons;
    RefPointer<ScriptedSimon> game;
};

// A stage ends at Length * stage / Steps, rounded down: 10 steps in 4 stages give 2.5, 5, 7.5 and
// 10, so 2, 5, 7 and 10. Without keys the game has four steps in four stages. More stages than
// steps, or none of either, leave the game not live and without stages.
TEST(SimonSaysGame, StagesFollowLengthAndSteps)
{
    struct Case {
        const char* keys;
        bool live;
        std::vector<uint32_t> ends;
    };
    for (const Case& c : { Case { "Length = 10\nSteps = 4\n", true, { 2, 5, 7, 10 } },
             Case { "", true, { 1, 2, 3, 4 } }, Case { "Length = 5\nSteps = 1\n", true, { 5 } },
             Case { "Length = 3\nSteps = 4\n", false, {} }, Case { "Length = 0\nSteps = 0\n", false, {} } }) {
        Table table(std::string(kThreeButtons) + c.keys);
        ASSERT_TRUE(table.game) << c.keys;
        EXPECT_EQ(table.IsLive(), c.live) << c.keys;
        std::vector<uint32_t> ends(table.Game().GetStageEnds().begin(), table.Game().GetStageEnds().end());
        EXPECT_EQ(ends, c.ends) << c.keys;
    }
}

// One bad reference discards the whole list, the valid Red included, and the game does not go
// live.
TEST(SimonSaysGame, EveryButtonMustBeAButton)
{
    for (const char* keys : { "Button = :Red\nButton = :Nothing\n", "Button = :Red\nButton = Parent\n" }) {
        Table table(keys);
        EXPECT_FALSE(table.IsLive()) << keys;
        EXPECT_EQ(table.Game().ButtonCount(), 0u) << keys;
    }
}

TEST(SimonSaysGame, ButtonsGetALitLookAndWaitDisabled)
{
    Table table(kThreeButtons);
    ASSERT_TRUE(table.IsLive());
    ASSERT_EQ(table.Game().ButtonCount(), 3u);
    ButtonControl* red = table.Game().GetButton(0)->GetButton();
    ButtonControl::StateDescription lit = red->GetStateDescription(table.Game().GetButton(0)->GetLitLook());
    ButtonControl::StateDescription down = red->GetStateDescription(kButtonDown);
    // Red's plain colour has green 0 and its pressed colour green 90, so this channel shows that
    // the lit look takes its colour from the pressed one.
    EXPECT_EQ(lit.colour.green, down.colour.green);
    EXPECT_FALSE(lit.transparent);
    EXPECT_EQ(lit.cursor, 1u);
    EXPECT_EQ(table.Enabled(), "ddd");
    EXPECT_EQ(table.Lit(), "---");
}

TEST(SimonSaysGame, EachStepIsLitForOneAndAHalfSecondsThenDarkForHalfASecond)
{
    Table table(std::string(kThreeButtons) + "Length = 4\nSteps = 2\n");
    table.Send(u"Reset");
    table.Send(u"Play");
    const auto& sequence = table.Game().GetSequence();
    // The sequence is drawn at random, so the expected lights are built from it. Both steps may be
    // the same button; then only the dark gap tells them apart.
    std::string first(3, '-'), second(3, '-');
    first[sequence[0]] = "RGB"[sequence[0]];
    second[sequence[1]] = "RGB"[sequence[1]];
    struct Step {
        uint32_t frames;
        std::string lit;
        bool showing;
    };
    // Frames of 10 ms; a phase ends once its time is passed, not reached,
    // and the time past the end counts towards the next phase.
    for (const Step& s :
        { Step { 0, first, true }, Step { 150, first, true }, Step { 1, "---", true }, Step { 49, "---", true },
            Step { 1, second, true }, Step { 149, second, true }, Step { 1, "---", false } }) {
        // In total 150 frames are 1500 ms, reached but not passed; frame 151 goes dark with 10 ms
        // carried over. The gap therefore ends at frame 201 and the second step at frame 351. No
        // dark phase follows the last step: the show is over at once.
        table.world.Frames(s.frames);
        EXPECT_EQ(table.Lit(), s.lit) << s.frames;
        EXPECT_EQ(table.Game().IsShowing(), s.showing) << s.frames;
    }
    EXPECT_EQ(table.Enabled(), "EEE");
}

TEST(SimonSaysGame, RepeatingEveryStageWinsWithPointsPerStage)
{
    Table table(kThreeButtons);
    table.Send(u"Reset");
    table.Send(u"Play");
    EXPECT_EQ(table.Heard(), (Log { "Reset<Simon", "Play<Simon" }));
    // Every stage is repeated from its first step, so the four rounds take 1, 2, 3 and 4 clicks.
    for (uint32_t end : { 1, 2, 3, 4 }) {
        table.RunShow();
        EXPECT_EQ(table.Enabled(), "EEE") << end;
        table.Repeat(end);
    }
    // The last stage sends Won in place of Points(4), yet its point is counted.
    EXPECT_EQ(table.Heard(), (Log { "Points(1)<Simon", "Points(2)<Simon", "Points(3)<Simon", "Won<Simon" }));
    EXPECT_EQ(table.world.Expand(u"%Simon(Playing, Finished, Points)"), "0,1,4");
    EXPECT_EQ(table.Enabled(), "ddd");
}

TEST(SimonSaysGame, AWrongClickLosesAndDisablesEveryButton)
{
    Table table(kThreeButtons);
    table.Send(u"Reset");
    table.Send(u"Play");
    table.RunShow();
    table.Repeat(1);
    table.RunShow();
    // One further round the three buttons is a different button for any index: 0 gives 1, and 2
    // gives 0.
    uint32_t wrong = (table.Game().GetSequence()[0] + 1) % 3;
    table.ClickButton(wrong);
    EXPECT_EQ(table.Heard(), (Log { "Reset<Simon", "Play<Simon", "Points(1)<Simon", "Lost<Simon" }));
    EXPECT_EQ(table.Enabled(), "ddd");
    EXPECT_EQ(table.world.Expand(u"%Simon(Points)"), "1");
}

// A "try again" button that sends only "Play" shows the stage the game
// ended in and lets the player go on from there, after a loss as after a win.
TEST(SimonSaysGame, PlayAfterTheEndShowsTheCurrentStageAgain)
{
    Table table(kThreeButtons);
    table.Send(u"Reset");
    table.Send(u"Play");
    table.RunShow();
    table.Repeat(1);
    table.RunShow();
    table.ClickButton((table.Game().GetSequence()[0] + 1) % 3);
    EXPECT_EQ(table.Heard(), (Log { "Reset<Simon", "Play<Simon", "Points(1)<Simon", "Lost<Simon" }));

    table.Send(u"Play");
    EXPECT_TRUE(table.Game().IsShowing());
    EXPECT_EQ(table.Game().GetPosition(), 0u);
    // Stages count from 0, so this is the second one, in which the wrong click fell.
    EXPECT_EQ(table.Game().GetStage(), 1u);
    table.RunShow();
    EXPECT_EQ(table.Enabled(), "EEE");
    // The show has already run here, so each round clicks first and then runs the next show. After
    // the winning round there is none and RunShow() returns at once.
    for (uint32_t end : { 2, 3, 4 }) {
        table.Repeat(end);
        table.RunShow();
    }
    EXPECT_EQ(table.Heard(), (Log { "Play<Simon", "Points(2)<Simon", "Points(3)<Simon", "Won<Simon" }));

    // After the win the whole sequence shows again and wins again.
    table.Send(u"Play");
    EXPECT_TRUE(table.Game().IsShowing());
    table.RunShow();
    table.Repeat(4);
    EXPECT_EQ(table.Heard(), (Log { "Play<Simon", "Won<Simon" }));
    // Winning the same stage again adds no point.
    EXPECT_EQ(table.world.Expand(u"%Simon(Playing, Finished, Points)"), "0,1,4");
    EXPECT_EQ(table.Enabled(), "ddd");
}

TEST(SimonSaysGame, PauseFreezesTheShowAndPlayContinuesIt)
{
    Table table(std::string(kThreeButtons) + "Length = 4\nSteps = 2\n");
    table.Send(u"Reset");
    table.Send(u"Play");
    table.world.Frames(100);
    std::string lit = table.Lit();
    table.Send(u"Pause");
    // Five seconds would outlast several phases if the clock still ran for the show.
    table.world.Frames(500);
    EXPECT_EQ(table.Lit(), lit);
    EXPECT_EQ(table.Enabled(), "ddd");
    table.Send(u"Play");
    // The lit step had 1000 ms; 510 more end it.
    table.world.Frames(50);
    EXPECT_EQ(table.Lit(), lit);
    table.world.Frames(1);
    EXPECT_EQ(table.Lit(), "---");
    // The position moves on when the light goes out, not when the next step lights up.
    EXPECT_EQ(table.Game().GetPosition(), 1u);
}

TEST(SimonSaysGame, PauseDuringTheRepeatShowsTheStageAgainOnPlay)
{
    Table table(std::string(kThreeButtons) + "Length = 4\nSteps = 2\n");
    table.Send(u"Reset");
    table.Send(u"Play");
    table.RunShow();
    table.ClickButton(table.Game().GetSequence()[0]);
    // The first of two stages has two steps, so one click leaves the repeat half done. Play then
    // drops that click.
    EXPECT_EQ(table.Game().GetPosition(), 1u);
    table.Send(u"Pause");
    EXPECT_EQ(table.Enabled(), "ddd");
    table.Send(u"Play");
    EXPECT_TRUE(table.Game().IsShowing());
    EXPECT_EQ(table.Game().GetPosition(), 0u);
    table.RunShow();
    // The player starts the stage over.
    table.Repeat(2);
    EXPECT_EQ(table.Heard(), (Log { "Reset<Simon", "Play<Simon", "Pause<Simon", "Play<Simon", "Points(2)<Simon" }));
}

TEST(SimonSaysGame, PlayBeforeResetDrawsASequenceAndTheClockFixesIt)
{
    // The seed mixes the clock with a draw: the same generator state and
    // the same moment give the same sequence.
    Table first(kThreeButtons), second(kThreeButtons);
    // Seeded right before Play, and after both tables exist, so that nothing done while building
    // them uses up draws. Neither world has run a frame, so their clocks agree.
    SeedRandom(1);
    first.Send(u"Play");
    ASSERT_EQ(first.Game().GetSequence().size(), 4u);
    EXPECT_TRUE(first.Game().IsShowing());
    SeedRandom(1);
    second.Send(u"Play");
    EXPECT_EQ(first.Game().GetSequence(), second.Game().GetSequence());
    for (uint32_t index : first.Game().GetSequence())
        EXPECT_LT(index, 3u);
}

TEST(SimonSaysGame, ResetDuringTheShowStartsItAgain)
{
    Table table(std::string(kThreeButtons) + "Length = 6\nSteps = 3\n");
    table.Send(u"Play");
    // 2600 ms is past the first step and its gap, which end at 2000 ms, so the second step is lit.
    table.world.Frames(260);
    EXPECT_EQ(table.Game().GetPosition(), 1u);
    table.Send(u"Reset");
    EXPECT_TRUE(table.Game().IsShowing());
    EXPECT_EQ(table.Game().GetPosition(), 0u);
    std::string expected(3, '-');
    // Read after Reset, so the check holds even if Reset draws another sequence.
    uint32_t first = table.Game().GetSequence()[0];
    expected[first] = "RGB"[first];
    EXPECT_EQ(table.Lit(), expected);
}

TEST(SimonSaysGame, BecomingLiveAgainKeepsButtonsAndStages)
{
    Table table(kThreeButtons);
    ASSERT_TRUE(table.world.Send(table.Messenger(), u"Active(false)"));
    ASSERT_TRUE(table.world.Send(table.Messenger(), u"Active(true)"));
    ASSERT_TRUE(table.IsLive());
    EXPECT_EQ(table.Game().ButtonCount(), 3u);
    EXPECT_EQ(table.Game().GetStageEnds().size(), 4u);
    // Going live a second time must not add another lit look to the button, just as it must not
    // list the buttons or stages twice.
    EXPECT_EQ(table.Game().GetButton(0)->GetButton()->LookCount(), 5u);
}

} // namespace
