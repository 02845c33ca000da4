/*
 * Tests a lock whose pads are dial controls, turned by script messages until their values match a
 * code. A title text describes four dials and the lock; the fixture makes them and reads back the
 * pad values and the strips on show. Turns count only while the game plays, so tests start play
 * before turning anything and pick codes that keep the lock shut for as long as they need.
 */
#include "GameTestSupport.h"
#include "controls/MessengerControlBridge.h"
#include "games/MessengerPadlockGameControl.h"
#include "games/PadlockGameControl.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;
using ScriptedPadlock = MessengerControlBridge<MessengerPadlockGameControl, PadlockGameControl>;
using ScriptedControl = MessengerControlBridge<MessengerControl, Control>;

// Dials of 4 positions on 200 pixels, 4 on 210, 10 on 100, and one with a
// source rect inside a wider picture; the lock names some of them.
std::string Title(const std::string& lockKeys)
{
    // The lock's section stands last because the caller's keys are appended straight to it.
    return "[Four]\nClass = Control\nBitmap = dial-50x200.bmp\n"
           "[Odd]\nClass = Control\nPosition = 60, 0\nBitmap = dial-50x210.bmp\n"
           "[Ten]\nClass = Control\nPosition = 120, 0\nBitmap = dial-20x100.bmp\n"
           "[Inset]\nClass = Control\nPosition = 180, 0\nBitmap = dial-100x400.bmp, Rect(50, 40, 100, 240)\n"
           "[Lock]\nClass = PadlockGame\nPosition = 300, 300\nSize = 10, 10\n"
        + lockKeys;
}

struct Padlock {
    explicit Padlock(const std::string& lockKeys)
        : text(String(Title(lockKeys).c_str()))
        , world(text.Text())
    {
        // The dials come first so that the controls named by the lock's pads already exist when it
        // is made.
        for (const char16_t* name : { u"Four", u"Odd", u"Ten", u"Inset" })
            dials.push_back(world.Make<ScriptedControl>(name));
        game = world.Make<ScriptedPadlock>(u"Lock");
    }
    PadlockGameControl& Game() { return *game; }
    bool IsLive() { return game && game->GetBody()->IsLive(); }
    bool Send(const char16_t* message) { return world.Send(*game, message); }
    std::string Values()
    {
        std::string out;
        for (const auto& pad : Game().GetPads())
            out += std::to_string(pad.value) + " ";
        return out;
    }
    std::string Shown(size_t pad) { return SourceText(Game().GetPads()[pad].control->GetBody()); }

    String text;
    GameWorld world;
    std::vector<RefPointer<ScriptedControl>> dials;
    RefPointer<ScriptedPadlock> game;
};

TEST(PadlockGame, PadsShowOneStripOfTheirPicturePerPosition)
{
    Padlock lock("Pad = :Four, 4\nPad = :Odd, 4\nPad = :Inset, 5\nCode = 2, 3, 4\n");
    ASSERT_TRUE(lock.IsLive());
    ASSERT_EQ(lock.Game().GetPads().size(), 3u);
    // A strip is the height divided by the positions. On the 210 high dial three steps show 3 * 52
    // = 156 to 208; in the inset rect a strip is 200 / 5 = 40 high, so four steps start at 40 +
    // 160 = 200. The steps equal the code 2, 3, 4, so the lock opens on the very last turn and not
    // before.
    struct Case {
        size_t pad;
        const char* atZero;
        uint32_t steps;
        const char* after;
    };
    // Strips are floored (210 / 4 gives 52); a source rect moves the origin.
    for (const Case& c : { Case { 0, "(0,0,50,50)", 2, "(0,100,50,150)" },
             Case { 1, "(0,0,50,52)", 3, "(0,156,50,208)" }, Case { 2, "(50,40,100,80)", 4, "(50,200,100,240)" } }) {
        EXPECT_EQ(lock.Shown(c.pad), c.atZero) << c.pad;
        lock.Send(u"Play");
        for (uint32_t i = 0; i < c.steps; ++i)
            lock.Send((u"PadChange(" + std::u16string(1, char16_t(u'0' + c.pad)) + u", 1)").c_str());
        EXPECT_EQ(lock.Shown(c.pad), c.after) << c.pad;
    }
}

TEST(PadlockGame, PadChangeTurnsAPadEitherWayWhilePlaying)
{
    // The first pad never stands at 5 below, so the lock stays shut and play does not end midway.
    Padlock lock("Pad = :Ten, 10\nPad = :Four, 4\nCode = 5, 3\n");
    struct Case {
        const char16_t* message;
        const char* values;
    };
    EXPECT_TRUE(lock.Send(u"PadChange"));
    EXPECT_EQ(lock.Values(), "0 0 ") << "not playing";
    lock.Send(u"Play");
    // Without arguments: pad 0 forward. Beyond the last pad: nothing.
    for (const Case& c :
        { Case { u"PadChange", "1 0 " }, Case { u"PadChange(0, 0)", "0 0 " }, Case { u"PadChange(0, false)", "9 0 " },
            Case { u"PadChange(0, true)", "0 0 " }, Case { u"PadChange(1, 0)", "0 3 " },
            Case { u"PadChange(2)", "0 3 " }, Case { u"PadChange(7, 1)", "0 3 " } }) {
        EXPECT_TRUE(lock.Send(c.message));
        // Values wrap at both ends: back from 0 gives 9 on ten positions and 3 on four, and
        // forward from 9 gives 0.
        EXPECT_EQ(lock.Values(), c.values) << String(c.message).ToUtf8();
    }
    lock.Send(u"Pause");
    lock.Send(u"PadChange(1)");
    EXPECT_EQ(lock.Values(), "0 3 ");
    EXPECT_EQ(lock.world.screen->Take(), (Log { "Play<Lock", "Pause<Lock" }));
}

TEST(PadlockGame, ACodeOfTheWrongLengthIsIgnored)
{
    // One value for two pads, and later three: neither is taken in part, and the lock still
    // becomes live with zeros as its code.
    Padlock lock("Pad = :Ten, 10\nPad = :Four, 4\nCode = 5\n");
    ASSERT_TRUE(lock.IsLive());
    for (const auto& pad : lock.Game().GetPads())
        EXPECT_EQ(pad.code, 0u);
    lock.Game().SetCode({ 1, 2, 3 });
    EXPECT_EQ(lock.Game().GetPads()[1].code, 0u);
}

TEST(PadlockGame, OpeningTheLockWinsWithoutPoints)
{
    Padlock lock("Pad = :Ten, 10\nPad = :Four, 4\nCode = 1, 3\n");
    lock.Send(u"Play");
    lock.Send(u"PadChange(0)");
    // Backward from 0 lands on 3 in one step, which completes the code.
    lock.Send(u"PadChange(1, 0)");
    EXPECT_EQ(lock.world.screen->Take(), (Log { "Play<Lock", "Won<Lock" }));
    EXPECT_TRUE(lock.Game().IsOpen());
    EXPECT_EQ(lock.world.Expand(u"%Lock(Playing, Finished, Points)"), "0,1,0");
    // No longer playing: the pads stay.
    lock.Send(u"PadChange(0)");
    EXPECT_EQ(lock.Values(), "1 3 ");
}

TEST(PadlockGame, ResetNeverLeavesTheLockOpen)
{
    // Two positions each and a code of zeros: a quarter of the draws open it.
    Padlock lock("Pad = :Four, 2\nPad = :Odd, 2\n");
    for (int i = 0; i < 40; ++i) {
        lock.world.Frames(1);
        lock.Send(u"Reset");
        ASSERT_FALSE(lock.Game().IsOpen()) << i;
    }
    EXPECT_EQ(lock.world.screen->Take().size(), 40u);
}

TEST(PadlockGame, ResetEndsWhereNoClosedArrangementExists)
{
    // With no pads, or with one position each and a code of zeros, the sole arrangement is the
    // open one. Reset has to return there instead of drawing forever.
    for (const char* keys : { "", "Pad = :Four, 1\nPad = :Odd, 1\n" }) {
        Padlock lock(keys);
        ASSERT_TRUE(lock.IsLive()) << keys;
        lock.Send(u"Reset");
        EXPECT_TRUE(lock.Game().IsOpen()) << keys;
    }
}

TEST(PadlockGame, APadMustNameAControlWithPositions)
{
    // In turn: a name with no section, zero positions, no count, and the parent, which is the
    // screen and no control. One bad pad is enough, even after a good one.
    for (const char* keys : { "Pad = :Four, 4\nPad = :Missing, 4\n", "Pad = :Four, 4\nPad = :Odd, 0\n",
             "Pad = :Four, 4\nPad = :Odd\n", "Pad = Parent, 3\n" }) {
        Padlock lock(keys);
        ASSERT_TRUE(lock.game) << keys;
        EXPECT_FALSE(lock.IsLive()) << keys;
    }
}

TEST(PadlockGame, BecomingLiveAgainKeepsThePads)
{
    Padlock lock("Pad = :Ten, 10\nPad = :Four, 4\nCode = 1, 3\n");
    lock.Send(u"Play");
    lock.Send(u"PadChange(1)");
    ASSERT_TRUE(lock.Send(u"Active(false)"));
    ASSERT_TRUE(lock.Send(u"Active(true)"));
    ASSERT_TRUE(lock.IsLive());
    // Two values show that the pads were not added a second time, and the 1 shows that the turn
    // survived.
    EXPECT_EQ(lock.Values(), "0 1 ");
    EXPECT_EQ(lock.Game().GetPads()[1].code, 3u);
}

} // namespace
