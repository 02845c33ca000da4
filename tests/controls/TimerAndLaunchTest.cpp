/*
 * Drives a timer control and a browser-launching control through small scripts, and checks what
 * they send. Make builds a viewport around one control named T; the tests then send it actions and
 * read shared logs: ProbeLog for ticks, Opened for targets and context.quits for requests to quit.
 * Frame lengths are chosen by each test, so tick counts can be stated exactly. The last test uses
 * no fixture and runs programs through RunOpenerProgram.
 */
#include "ControlsTestSupport.h"

#include "controls/MessengerTimerControl.h"
#include "controls/TargetOpener.h"
#include "render/BaseControlManagerUpdater.h"
#include "support/SleepingLoop.h"

#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

std::vector<std::string>& Opened()
{
    static std::vector<std::string> opened;
    return opened;
}

// Records the target before judging it, so failed launches are logged too. A target containing
// "bad" reports failure.
bool FakeOpener(const String& target)
{
    Opened().push_back(target.ToUtf8());
    return target.ToUtf8().find("bad") == std::string::npos;
}

class TimerAndLaunchTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        Opened().clear();
        SetTargetOpener(&FakeOpener);
    }
    void TearDown() override
    {
        SetTargetOpener(nullptr);
        ControlsTest::TearDown();
    }

    // The keys land in [T] because that section ends the script. Returns false when the viewport
    // cannot be made; otherwise the log is emptied last, so later counts start from zero.
    bool Make(const std::u16string& keys)
    {
        std::u16string text = kScriptHeader;
        text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = T\n[T]\n" + keys;
        if (!MakeViewport(text.c_str()))
            return false;
        root->Subscribe(Find(u"T"));
        ProbeLog().clear();
        return true;
    }

    // Runs the frames and counts the ticks sent in each.
    std::vector<size_t> TicksPerFrame(std::vector<uint32_t> frames)
    {
        std::vector<size_t> counts;
        for (uint32_t length : frames) {
            ProbeLog().clear();
            Frame(length);
            counts.push_back(ProbeLog().size());
        }
        return counts;
    }
};

// Due times count from Start, not from the last tick, and a tick needs the time to pass its
// multiple: 1000 sends nothing, 1010 sends one. The late frame ends at 4510, past 2000, 3000 and
// 4000; the next tick comes at 5010.
TEST_F(TimerAndLaunchTest, TicksKeepTheirRhythmAndCatchUp)
{
    ASSERT_TRUE(Make(u"Class = TimerControl\nInterval = 1000\n"));
    EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 990, 10, 10 }), (std::vector<size_t> { 0, 0, 1 }));
    // A frame 3.5 seconds late sends the three ticks that fell due.
    EXPECT_EQ(TicksPerFrame({ 3500, 480, 10, 10, 10 }), (std::vector<size_t> { 3, 0, 0, 1, 0 }));
}

// Each interval and rate runs twice: first without sleeping, which fills the reference list, then
// sleeping by what QuietFor returns. Both must tick at the same times.
TEST_F(TimerAndLaunchTest, ALoopThatSleepsWhileTheTimerIsQuietTicksWhenItWouldHave)
{
    for (const char16_t* interval : { u"10", u"15", u"100", u"333", u"1000" })
        for (float rate : { 1.0f, 2.5f, 0.4f }) {
            std::vector<uint32_t> every;
            for (bool sleeping : { false, true }) {
                SCOPED_TRACE(String(interval).ToUtf8() + " " + std::to_string(rate) + (sleeping ? " sleeping" : ""));
                // The framework has already called SetUp once, so teardown comes first. The pair
                // gives each run a new control instead of one already started.
                TearDown();
                SetUp();
                ASSERT_TRUE(Make(std::u16string(u"Class = TimerControl\nInterval = ") + interval + u"\n"));
                Manager()->GetUpdater()->SetRate(rate);
                EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
                auto* timer = dynamic_cast<MessengerTimerControl*>(Find(u"T"));
                ASSERT_TRUE(timer);
                std::vector<uint32_t> times;
                RunTicks(
                    clock, 3000, sleeping, [&] { return timer->QuietFor(); },
                    [&](uint32_t elapsed) {
                        ProbeLog().clear();
                        Manager()->Update();
                        times.insert(times.end(), ProbeLog().size(), elapsed);
                    });
                if (!sleeping)
                    every = times;
                // Two empty lists would compare equal below, so a timer that never ticked has to
                // fail here.
                EXPECT_FALSE(times.empty());
                EXPECT_EQ(times, every);
                EXPECT_EQ(Send(u"T", u"Stop"), kActionDone);
                EXPECT_EQ(timer->QuietFor(), kUpdateNotDue);
            }
        }
}

// After the second Start the frames end at 90, 110, 200 and 210, so the second and fourth tick.
// The third Start comes at 210: on the old rhythm the next 100 would pass 300 and tick, so the 0
// proves a new count.
TEST_F(TimerAndLaunchTest, StopAndStartRestartTheRhythm)
{
    ASSERT_TRUE(Make(u"Class = TimerControl\nInterval = 100\n"));
    EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 150 }), std::vector<size_t> { 1 });
    EXPECT_EQ(Send(u"T", u"Stop"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 500 }), std::vector<size_t> { 0 });
    EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 90, 20, 90, 10 }), (std::vector<size_t> { 0, 1, 0, 1 }));
    // Starting again while running restarts the rhythm too.
    EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 100, 10 }), (std::vector<size_t> { 0, 1 }));
}

TEST_F(TimerAndLaunchTest, NoTicksWithoutAPositiveInterval)
{
    ASSERT_TRUE(Make(u"Class = TimerControl\n"));
    EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 10, 1000 }), (std::vector<size_t> { 0, 0 }));
    EXPECT_EQ(Send(u"T", u"Interval(-5)"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 1000 }), std::vector<size_t> { 0 });
    EXPECT_EQ(Send(u"T", u"Interval(200)"), kActionDone);
    EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
    EXPECT_EQ(TicksPerFrame({ 250 }), std::vector<size_t> { 1 });
}

TEST_F(TimerAndLaunchTest, AFrameSendsAtMostItsShareOfTicks)
{
    ASSERT_TRUE(Make(u"Class = TimerControl\nInterval = 0.0001\n"));
    EXPECT_EQ(Send(u"T", u"Start"), kActionDone);
    // Ten milliseconds hold 100000 intervals of 0.0001, more than one update may send, so the
    // count stops at the limit.
    EXPECT_EQ(TicksPerFrame({ 10 }), std::vector<size_t> { MessengerTimerControl::kMaxTicksPerUpdate });
    // Far into the run the interval is below the clock's precision.
    clock.Advance(100000000);
    EXPECT_LE(TicksPerFrame({ 10 })[0], MessengerTimerControl::kMaxTicksPerUpdate);
    EXPECT_EQ(Send(u"T", u"Interval(100)"), kActionDone);
    EXPECT_LE(TicksPerFrame({ 150 })[0], 2u);
}

TEST_F(TimerAndLaunchTest, TimerKeepsTheControlKeys)
{
    ASSERT_TRUE(Make(u"Class = TimerControl\nSize = -1, 5\n") == false);
}

TEST_F(TimerAndLaunchTest, LaunchOpensTheURLOrTheGivenTarget)
{
    ASSERT_TRUE(Make(u"Class = LaunchWebBrowserControl\nURL = site-a\n"));
    EXPECT_EQ(Send(u"T", u"Launch"), kActionDone);
    // The argument serves this call alone; the plain Launch after it opens the URL key again.
    EXPECT_EQ(Send(u"T", u"Launch(site-once)"), kActionDone);
    EXPECT_EQ(Send(u"T", u"Launch"), kActionDone);
    EXPECT_EQ(Opened(), (std::vector<std::string> { "site-a", "site-once", "site-a" }));
    EXPECT_TRUE(context.quits.empty());
    EXPECT_EQ(Send(u"T", u"URL(site-b)"), kActionDone);
    EXPECT_EQ(Send(u"T", u"Launch(, true)"), kActionDone);
    EXPECT_EQ(Opened().back(), "site-b");
    EXPECT_EQ(context.quits, std::vector<bool> { true });
}

TEST_F(TimerAndLaunchTest, TerminateQuitsOnlyAfterASuccessfulLaunch)
{
    ASSERT_TRUE(Make(u"Class = LaunchWebBrowserControl\nURL = site-bad\nTerminate = true\n"));
    EXPECT_EQ(Send(u"T", u"Launch"), kActionFailed);
    EXPECT_TRUE(context.quits.empty());
    EXPECT_EQ(Send(u"T", u"Launch(site-good)"), kActionDone);
    EXPECT_EQ(context.quits, std::vector<bool> { true });
    EXPECT_EQ(Send(u"T", u"Terminate(false)"), kActionDone);
    EXPECT_EQ(Send(u"T", u"Launch(site-good)"), kActionDone);
    EXPECT_EQ(context.quits.size(), 1u);
}

// The result follows the program's exit status: true succeeds and false fails whatever the target.
// As true would accept "-v", that refusal has to come from a check on the target itself.
TEST(OpenerProgram, RunsWithTheTargetAsOneArgumentAndRefusesOptions)
{
    struct Case {
        const char* program;
        const char16_t* target;
        bool opened;
    };
    const Case cases[] = {
        { "true", u"x y; rm -rf z", true },
        { "false", u"site-", false },
        { "true", u"-v", false },
        { "true", u"", false },
        { "no-such-program-here", u"site-", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunOpenerProgram(c.program, String(c.target)), c.opened) << c.program;
}

} // namespace
