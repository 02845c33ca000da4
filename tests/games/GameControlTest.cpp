/*
 * Drives a game that records its own hooks and frame times, and checks what it reports over two
 * routes: messages to the parent screen and events to observers. Each test gets a new world with
 * one game in it. Messages go in through the world and the screen keeps what comes back; taking
 * that record empties it, so a check sees just what happened since the one before. Game time moves
 * only when a test asks for frames.
 */
#include "games/GameControl.h"
#include "GameTestSupport.h"
#include "controls/MessengerControlBridge.h"
#include "games/MessengerGameControl.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;

// A game that records its own steps into a log shared with an observer.
class RecordingGame : public GameControl {
public:
    // The points are written as they stand inside the hook, which is how a test can tell that they
    // were zeroed before it ran.
    void OnReset() override { log.push_back("OnReset points=" + std::to_string(GetPoints())); }
    void OnPlay() override { log.push_back("OnPlay"); }
    void OnPause() override { log.push_back("OnPause"); }
    void Tick(float elapsed) override { ticks.push_back(elapsed); }

    Log log;
    std::vector<float> ticks;
};

using ScriptedGame = MessengerControlBridge<MessengerGameControl, RecordingGame>;

// Logs the events into the game's log; one may detach itself on the end.
class EventLog : public GameObserver {
public:
    explicit EventLog(Log& log)
        : m_log(log)
    {
    }
    void GameReset(GameControl*) override { m_log.push_back("GameReset"); }
    void GameStarted(GameControl*) override { m_log.push_back("GameStarted"); }
    void GamePaused(GameControl*) override { m_log.push_back("GamePaused"); }
    void GameOver(GameControl* game) override
    {
        m_log.push_back(game->HasWon() ? "GameOver won" : "GameOver lost");
        if (detachOnEnd)
            Detach();
    }
    void PointsChanged(GameControl* game) override { m_log.push_back("Points " + std::to_string(game->GetPoints())); }
    bool detachOnEnd { false };

private:
    Log& m_log;
};

const char16_t* kScript = u"[Game]\nClass = Game\nPosition = 10, 10\nSize = 100, 100\n";

// The world is declared first because making the game needs it; on the way out the game is
// released before the world.
class GameFramework : public ::testing::Test {
protected:
    GameWorld world { kScript };
    RefPointer<ScriptedGame> game = world.Make<ScriptedGame>(u"Game");
    RecordingGame& Game() { return *game; }
    MessengerGameControl& Messenger() { return *game; }
};

TEST_F(GameFramework, ScriptMessagesDriveTheGameAndEachEventIsHeardOnce)
{
    ASSERT_TRUE(game);
    struct Case {
        const char16_t* message;
        Log heard;
    };
    // A change the game is already in sends nothing back.
    for (const Case& c : { Case { u"Play", { "Play<Game" } }, Case { u"Play", {} }, Case { u"Pause", { "Pause<Game" } },
             Case { u"Pause", {} }, Case { u"Reset", { "Reset<Game" } }, Case { u"Play", { "Play<Game" } },
             Case { u"Reset", { "Reset<Game" } } }) {
        EXPECT_TRUE(world.Send(Messenger(), c.message));
        EXPECT_EQ(world.screen->Take(), c.heard) << String(c.message).ToUtf8();
    }
    // Seven messages give five entries: the second Play and the second Pause reach no hook.
    EXPECT_EQ(Game().log, (Log { "OnPlay", "OnPause", "OnReset points=0", "OnPlay", "OnReset points=0" }));
    // A reset keeps the game playing.
    EXPECT_TRUE(Game().IsPlaying());
}

TEST_F(GameFramework, EndsAreWonOrLostAndQueriesFollowTheState)
{
    struct Case {
        bool won;
        int32_t extra;
        const char* heard;
    };
    for (const Case& c : { Case { true, 4, "Won<Game" }, Case { false, 0, "Lost<Game" } }) {
        world.Send(Messenger(), u"Play");
        world.screen->Take();
        EXPECT_EQ(world.Expand(u"%Game(Playing, Finished, Points)"), "1,0,0");
        Game().EndGame(c.won, c.extra);
        EXPECT_EQ(world.screen->Take(), Log { c.heard });
        // The end itself adds the extra points: 0 + 4 reads "0,1,4" in the won round, and the lost
        // round adds nothing.
        EXPECT_EQ(world.Expand(u"%Game(Playing, Finished, Points)"), "0,1," + std::to_string(c.extra));
        EXPECT_EQ(Game().HasWon(), c.won);
        // The end is no pause of the game's own.
        EXPECT_EQ(Game().log.back(), "OnPlay");
        world.Send(Messenger(), u"Reset");
        EXPECT_EQ(world.Expand(u"%Game(Finished, Points)"), "0,0");
        EXPECT_FALSE(Game().HasWon());
        world.screen->Take();
    }
}

TEST_F(GameFramework, PointsAreSentWithTheTotal)
{
    // The message carries the running total and not the step: 3, then 3 + 5 = 8, then 8 - 10 = -2,
    // so a total may fall below zero.
    Game().AddPoints(3);
    Game().AddPoints(5);
    Game().AddPoints(-10);
    EXPECT_EQ(world.screen->Take(), (Log { "Points(3)<Game", "Points(8)<Game", "Points(-2)<Game" }));
    EXPECT_EQ(world.Expand(u"%Game(Points)"), "-2");
}

TEST_F(GameFramework, AnswersOnlyItsOwnQueries)
{
    EXPECT_EQ(world.Expand(u"%Game(Playing)"), "0");
    // Query names are hashed words: case counts. Attributes are not answered.
    EXPECT_EQ(world.Expand(u"%Game(playing, Score, Attribute(Position))"), "");
    EXPECT_EQ(world.Expand(u"%Game()"), "");
}

TEST_F(GameFramework, ResetZeroesTheStateBeforeTheGameAndTheObservers)
{
    // Sharing the game's own log puts hook and observer entries in one list, so their order can be
    // checked. The point added by the end brings no second Points entry.
    EventLog observer(Game().log);
    observer.Observe(&Game());
    Game().AddPoints(7);
    Game().SetTimeRate(2.0f);
    Game().EndGame(true, 1);
    Game().Reset();
    EXPECT_EQ(Game().log, (Log { "Points 7", "GameOver won", "OnReset points=0", "GameReset" }));
    EXPECT_EQ(Game().GetTimeRate(), 1.0f);
    EXPECT_FALSE(Game().IsFinished());
}

TEST_F(GameFramework, AnObserverMayDetachInItsOwnEvent)
{
    Log log;
    EventLog first(log), second(log);
    first.detachOnEnd = second.detachOnEnd = true;
    first.Observe(&Game());
    second.Observe(&Game());
    // The second end still reaches the screen, so the silence of the observers comes from their
    // detaching and not from the game refusing to end twice.
    Game().EndGame(false, 0);
    Game().EndGame(false, 0);
    // Both heard the first end once; neither heard the second.
    EXPECT_EQ(log, (Log { "GameOver lost", "GameOver lost" }));
    EXPECT_EQ(world.screen->Take(), (Log { "Lost<Game", "Lost<Game" }));
}

TEST_F(GameFramework, GameTimeRunsOnlyWhilePlayingAtTheTimeRate)
{
    world.Frames(5);
    EXPECT_EQ(Game().GetGameTime(), 0.0f);
    EXPECT_TRUE(Game().ticks.empty());
    Game().Play();
    world.Frames(3);
    Game().SetTimeRate(0.5f);
    world.Frames(2);
    Game().Pause();
    world.Frames(4);
    // A frame is 10 ms: three at rate 1 give 10 each and two at rate 0.5 give 5 each, so 30 + 10 =
    // 40 in all.
    EXPECT_EQ(Game().ticks, (std::vector<float> { 10, 10, 10, 5, 5 }));
    EXPECT_EQ(Game().GetGameTime(), 40.0f);
    // The paused frames are not made up for on resuming.
    Game().Play();
    // The rate outlives the pause: one frame gives 5, where making up for the four paused ones
    // would give 25.
    world.Frames(1);
    EXPECT_EQ(Game().ticks.back(), 5.0f);
}

} // namespace
