/*
 * Checks how an application's run begins and ends: the delegate's start and stop, the result
 * handed to Quit, the frame limit and the choice of start argument. The fixture switches to
 * headless mode and a fixed clock, so frame counts and times come out the same on each run.
 * Observers attached to the application's updater count ticks and call Quit from inside the loop,
 * and the tests compare those counts with what Run returns.
 */
#include "app/Application.h"
#include "app/RunSettings.h"
#include "core/Clock.h"

#include <gtest/gtest.h>

using namespace KOLVO;

namespace {

class CountingDelegate : public ApplicationDelegate {
public:
    bool Start() override
    {
        ++starts;
        return startResult;
    }
    void Stop() override { ++stops; }
    int starts { 0 };
    int stops { 0 };
    bool startResult { true };
};

// Ends the run after a number of ticks.
class QuitAfter : public UpdateObserver {
public:
    explicit QuitAfter(int ticks, bool result)
        : m_left(ticks)
        , m_result(result)
    {
    }
    void Update() override
    {
        ++ticks;
        // Matches exactly once: a count of 3 goes 2, 1, 0 and quits on the third tick, and any
        // further tick goes negative without quitting again.
        if (--m_left == 0)
            Application::Instance()->Quit(m_result);
    }
    int ticks { 0 };

private:
    int m_left;
    bool m_result;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunSettings::Current().headless = true;
        RunSettings::Current().fixedClock = true;
        SetClock(&clock);
    }
    // The clock and the run settings are global, so both go back to their defaults; otherwise a
    // later test would inherit the headless mode or a frame limit.
    void TearDown() override
    {
        SetClock(nullptr);
        RunSettings::Current() = RunSettings();
    }
    FixedClock clock;
    BasicArray<String> arguments { String("player"), String("--headless"), String("Start.ini") };
};

} // namespace

TEST_F(ApplicationTest, RunStartsTheDelegateOnceAndReturnsTheQuitResult)
{
    // Held outside the inner block so that the counts can still be read after the application is
    // destroyed.
    RefPointer<CountingDelegate> delegate(new CountingDelegate);
    {
        Application application(arguments);
        EXPECT_EQ(Application::Instance(), &application);
        EXPECT_EQ(application.StartArgument(), String("Start.ini"));
        application.SetDelegate(delegate.Get());

        RefPointer<QuitAfter> quitter(new QuitAfter(3, false));
        quitter->Observe(application.GetUpdater());
        EXPECT_FALSE(application.Run());
        EXPECT_EQ(quitter->ticks, 3);
        // Each fixed-clock frame is exactly 10 ms.
        EXPECT_FLOAT_EQ(application.GetUpdater()->GetTime(), 30.0f);

        // A second run loops again without starting the delegate again.
        RefPointer<QuitAfter> again(new QuitAfter(2, true));
        // The first countdown is used up and could not end another run, so a new observer takes
        // its place.
        quitter->Detach();
        again->Observe(application.GetUpdater());
        EXPECT_TRUE(application.Run());
        EXPECT_EQ(delegate->starts, 1);
        EXPECT_EQ(delegate->stops, 0);
        again->Detach();
    }
    // Two finished runs left this at 0: Stop belongs to the application's destruction, not to the
    // end of Run.
    EXPECT_EQ(delegate->stops, 1);
    EXPECT_EQ(Application::Instance(), nullptr);
}

TEST_F(ApplicationTest, FailedStartRunsNoLoop)
{
    RefPointer<CountingDelegate> delegate(new CountingDelegate);
    delegate->startResult = false;
    Application application(arguments);
    application.SetDelegate(delegate.Get());
    // Would quit with true on the first tick, so a result of false with no ticks shows that the
    // loop was never entered.
    RefPointer<QuitAfter> quitter(new QuitAfter(1, true));
    quitter->Observe(application.GetUpdater());
    EXPECT_FALSE(application.Run());
    EXPECT_EQ(quitter->ticks, 0);
    quitter->Detach();
}

TEST_F(ApplicationTest, FrameLimitEndsTheRunAsAClosedWindow)
{
    // No observer calls Quit here, so the limit alone ends the loop, and the result is true.
    RunSettings::Current().frames = 5;
    Application application(arguments);
    EXPECT_TRUE(application.Run());
    EXPECT_EQ(application.FrameCount(), 5u);
}

TEST_F(ApplicationTest, OnlyProgramPathMakesItTheStartArgument)
{
    Application application(BasicArray<String> { String("/usr/bin/player") });
    EXPECT_EQ(application.StartArgument(), String("/usr/bin/player"));
}
