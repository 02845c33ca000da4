/*
 * Checks how an updater turns a clock into time and how it walks its observers while they come and
 * go. The fixture installs a hand-driven clock, so a test advances it and calls Tick, then reads
 * the time and elapsed values or the order in which observers ran. Recorders append themselves to
 * one log owned by the fixture, and may run a callback that attaches or detaches observers in the
 * middle of a pass. The clock must be installed before an updater is made, because the tests count
 * intervals from its construction.
 */
#include "app/Updater.h"
#include "core/Clock.h"
#include "core/RefPointer.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace KOLVO;

namespace {

class Recorder : public UpdateObserver {
public:
    explicit Recorder(std::vector<Recorder*>& log)
        : m_log(log)
    {
    }
    void Update() override
    {
        // Logged before the callback runs, so an observer that detaches itself still shows up in
        // this pass.
        m_log.push_back(this);
        if (onUpdate)
            onUpdate();
    }
    void Attached(Updater*) override { ++attached; }
    std::function<void()> onUpdate;
    int attached { 0 };

private:
    std::vector<Recorder*>& m_log;
};

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&clock); }
    // The clock is a member of the fixture, so it is uninstalled before it is destroyed.
    void TearDown() override { SetClock(nullptr); }

    // Observers sorted as the updater's set orders them (by address).
    std::vector<RefPointer<Recorder>> MakeSorted(int count)
    {
        std::vector<RefPointer<Recorder>> made;
        for (int i = 0; i < count; ++i)
            made.emplace_back(new Recorder(log));
        // The expected order depends on addresses, which allocation does not promise to hand out
        // in rising order.
        std::sort(made.begin(), made.end(), [](auto& a, auto& b) { return a.Get() < b.Get(); });
        return made;
    }

    FixedClock clock { 1000 };
    std::vector<Recorder*> log;
};

} // namespace

TEST_F(UpdaterTest, RateScalesTimeButNotElapsed)
{
    RefPointer<DefaultUpdater> updater(new DefaultUpdater);
    updater->SetRate(0.5f);
    clock.Advance(40);
    updater->Tick();
    // 40 units at rate 0.5 add 20 to the time, while elapsed stays at the raw 40.
    EXPECT_FLOAT_EQ(updater->GetTime(), 20.0f);
    EXPECT_FLOAT_EQ(updater->GetElapsed(), 40.0f);
}

TEST_F(UpdaterTest, ResyncForgetsTheInterval)
{
    RefPointer<DefaultUpdater> updater(new DefaultUpdater);
    clock.Advance(500);
    updater->Resync();
    clock.Advance(10);
    // The 500 units before Resync are dropped, so the tick counts the 10 after it.
    updater->Tick();
    EXPECT_FLOAT_EQ(updater->GetTime(), 10.0f);
}

TEST_F(UpdaterTest, CounterWrapGivesTheSmallDelta)
{
    clock.Set(0xFFFFFFF0u);
    RefPointer<DefaultUpdater> updater(new DefaultUpdater);
    // From 0xFFFFFFF0 it is 16 steps to the wrap and 16 more to 0x10, so unsigned subtraction
    // gives 32.
    clock.Set(0x00000010u);
    updater->Tick();
    EXPECT_FLOAT_EQ(updater->GetElapsed(), 32.0f);
}

TEST_F(UpdaterTest, ObserverMayDetachItselfDuringThePass)
{
    RefPointer<DefaultUpdater> updater(new DefaultUpdater);
    auto observers = MakeSorted(3);
    for (auto& o : observers)
        o->Observe(updater.Get());
    observers[1]->onUpdate = [&] { observers[1]->Detach(); };
    updater->Tick();
    // The observer after the detached one must still run, so the pass has to survive losing its
    // current entry.
    EXPECT_EQ(log, (std::vector<Recorder*> { observers[0].Get(), observers[1].Get(), observers[2].Get() }));
    log.clear();
    updater->Tick();
    EXPECT_EQ(log, (std::vector<Recorder*> { observers[0].Get(), observers[2].Get() }));
}

TEST_F(UpdaterTest, DetachingTheSuccessorSkipsIt)
{
    RefPointer<DefaultUpdater> updater(new DefaultUpdater);
    auto observers = MakeSorted(3);
    for (auto& o : observers)
        o->Observe(updater.Get());
    observers[0]->onUpdate = [&] { observers[1]->Detach(); };
    updater->Tick();
    EXPECT_EQ(log, (std::vector<Recorder*> { observers[0].Get(), observers[2].Get() }));
}

TEST_F(UpdaterTest, ObserversAttachedDuringAPassFollowTheOrder)
{
    RefPointer<DefaultUpdater> updater(new DefaultUpdater);
    auto observers = MakeSorted(3);
    observers[1]->Observe(updater.Get());
    observers[1]->onUpdate = [&] {
        observers[0]->Observe(updater.Get()); // sorts before: next tick
        observers[2]->Observe(updater.Get()); // sorts after: this pass
        observers[1]->onUpdate = nullptr;
    };
    updater->Tick();
    EXPECT_EQ(log, (std::vector<Recorder*> { observers[1].Get(), observers[2].Get() }));
}

TEST_F(UpdaterTest, ObserveTwiceAttachesOnce)
{
    RefPointer<DefaultUpdater> updater(new DefaultUpdater);
    RefPointer<Recorder> observer(new Recorder(log));
    observer->Observe(updater.Get());
    observer->Observe(updater.Get());
    // The second Observe names the same subject and must not call Attached again.
    EXPECT_EQ(observer->attached, 1);
    EXPECT_EQ(updater->Observers().size(), 1u);
}

TEST_F(UpdaterTest, DestroyingTheUpdaterDetachesItsObservers)
{
    RefPointer<Recorder> observer(new Recorder(log));
    {
        RefPointer<DefaultUpdater> updater(new DefaultUpdater);
        observer->Observe(updater.Get());
    }
    EXPECT_EQ(observer->Subject(), nullptr);
}
