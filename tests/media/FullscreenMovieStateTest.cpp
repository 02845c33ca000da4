#include "MediaControlTestSupport.h"

#include <functional>

#include "media/FFmpegMoviePlayer.h"
#include "media/FullscreenMovieControl.h"
#include "messenger/MessengerFactory.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "states/MessengerFullscreenMovieState.h"
#include "states/MessengerRecursiveState.h"
#include "states/MessengerStateGraph.h"

namespace KOLVO::Testing {
namespace {

// What the registry holds as 'MVP1': the object that adopted the manager.
class StandInViewport : public Object { };

// Graphs of a movie state "M" whose action 0 leads to the state "Next",
// played on one viewport shared by every test (the registry keeps it).
class FullscreenMovieStateTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        static bool registered = RegisterMessengerFactory() && RegisterClasses() && RegisterViewport();
        ASSERT_TRUE(registered);
        ClearErrors();
    }

    static bool RegisterClasses()
    {
        MessengerFactory* factory = FindMessengerFactory();
        return factory
            && AdoptScriptClass<MessengerStateGraphFactoryHelper<MessengerStateGraph>>(*factory, u"StateGraph")
            && AdoptScriptClass<MessengerStateFactoryHelper<MessengerState>>(*factory, u"State")
            && AdoptScriptClass<MessengerStateFactoryHelper<MessengerFullscreenMovieState>>(
                *factory, u"FullscreenMovieState");
    }

    static BitmapManager& Manager()
    {
        static RefPointer<BitmapManager> manager;
        if (!manager) {
            manager = new BitmapManager;
            manager->Initialize();
            ControlManager::DisplaySettings settings;
            settings.size = { 800, 600 };
            manager->SetDisplaySettings(settings);
        }
        return *manager;
    }

    static bool RegisterViewport()
    {
        RefPointer<Object> viewport(new StandInViewport);
        return viewport->Adopt(&Manager()) && RegisterMovieFactories(Manager())
            && ObjectRegistry::Instance().Add(kRegistryViewport, viewport.Get());
    }

    // Starts the graph of the movie state with the given keys.
    RefPointer<MessengerStateGraph> Start(const std::string& keys)
    {
        std::string text
            = "[G]\nClass = StateGraph\nStartState = M\nState = Next\nAction = M, 0, Next\n[Next]\nClass = State\n"
              "[M]\nClass = FullscreenMovieState\n"
            + keys;
        Script* script
            = context.AddScript("graph" + std::to_string(++m_scripts) + ".ini", String::FromUtf8(text).Text());
        RefPointer<Messenger> made = CreateMessenger(String(u"G"), nullptr, script);
        RefPointer<MessengerStateGraph> graph(dynamic_cast<MessengerStateGraph*>(made.Get()));
        EXPECT_TRUE(graph) << NewestError();
        if (graph)
            graph->Start();
        return graph;
    }

    static MessengerFullscreenMovieState* MovieState(MessengerStateGraph& graph)
    {
        return dynamic_cast<MessengerFullscreenMovieState*>(graph.GetCurrentState());
    }

    static std::string Current(MessengerStateGraph& graph)
    {
        State* state = graph.GetCurrentState();
        if (!state)
            return "<none>";
        auto* messenger = dynamic_cast<Messenger*>(state);
        return messenger ? messenger->GetName().ToUtf8() : "<built-in end>";
    }

    // A frame: the application's (the media and the graph), then the manager's.
    void Frame(MessengerStateGraph& graph, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            graph.Update();
            Manager().GetUpdater()->Tick();
        }
    }

    FixtureContext context;

private:
    int m_scripts { 0 };
};

TEST_F(FullscreenMovieStateTest, ModeWordsMatchExactly)
{
    struct Case {
        const char* keys;
        int mode;
    };
    const Case cases[] = {
        { "Mode = Full\n", MoviePlayer::kFull },
        { "Mode = Half\n", MoviePlayer::kHalf },
        { "Mode = Double\n", MoviePlayer::kDouble },
        { "Mode = full\n", MoviePlayer::kNatural },
        { "Mode = Stretched\n", MoviePlayer::kNatural },
        { "", MoviePlayer::kNatural },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RefPointer<MessengerStateGraph> graph = Start(std::string(c.keys) + "Movie = vga.mov\n");
        ASSERT_TRUE(graph);
        MessengerFullscreenMovieState* state = MovieState(*graph);
        ASSERT_NE(state, nullptr);
        auto* player = dynamic_cast<FFmpegMoviePlayer*>(state->GetPlayer());
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetMode(), c.mode);
        graph->Stop();
    }
}

TEST_F(FullscreenMovieStateTest, MoviesAndSoundsMakeOneSequence)
{
    struct Case {
        const char* keys;
        uint32_t duration;
    };
    const Case cases[] = {
        { "Movie = frames.mov\nMovie = av.mov\n", 2000 },
        // A sound along with its movie, longer than it: the picture waits.
        { "Movie = frames.mov, long.aiff\n", 3000 },
        { "Movie = frames.mov\nSound = long.aiff\n", 3000 },
        { "Sound = long.aiff\nMovie = frames.mov\n", 4000 },
        // Other keys are passed over, an empty value adds nothing.
        { "Movie = frames.mov\nLoop = true\nMovie = \n", 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RefPointer<MessengerStateGraph> graph = Start(c.keys);
        ASSERT_TRUE(graph);
        MessengerFullscreenMovieState* state = MovieState(*graph);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetPlayer()->GetDuration(), c.duration);
        EXPECT_TRUE(state->GetPlayer()->IsPlaying());
        graph->Stop();
    }
}

TEST_F(FullscreenMovieStateTest, TheEndOfTheMovieTakesActionZero)
{
    RefPointer<MessengerStateGraph> graph = Start("Mode = Half\nMovie = frames.mov\n");
    ASSERT_TRUE(graph);
    MessengerFullscreenMovieState* state = MovieState(*graph);
    ASSERT_NE(state, nullptr);
    // The black background covers the content layer and has the focus.
    ControlBody* background = state->GetBackground()->GetBody();
    EXPECT_EQ(background->GetBounds(), (Rect { 0, 0, 800, 600 }));
    EXPECT_FALSE(background->IsTransparent());
    EXPECT_EQ(background->GetColor(), (Colour { 0, 0, 0, 1 }));
    EXPECT_TRUE(background->HasFocus());
    EXPECT_EQ(background->GetParent(), Manager().GetContentLayer()->GetBody());

    Frame(*graph, 50);
    EXPECT_EQ(Current(*graph), "M");
    Frame(*graph, 60);
    EXPECT_EQ(Current(*graph), "Next");
    // Leaving takes the background and the picture off the screen.
    EXPECT_EQ(Manager().GetContentLayer()->GetBody()->GetFirstChild(), nullptr);
    EXPECT_EQ(Manager().GetContentLayer()->GetBody()->GetPreviousSibling()->GetPreviousSibling(), nullptr);
}

TEST_F(FullscreenMovieStateTest, AClickOrTheSpaceBarSkipsTheMovie)
{
    struct Case {
        const char* how;
        std::function<void(BitmapManager&)> input;
        bool skips;
    };
    const Case cases[] = {
        { "left click",
            [](BitmapManager& m) {
                m.RawMouseMove({ 400, 300 });
                m.RawMouseButton({ 400, 300 }, 0, true, false);
                m.RawMouseButton({ 400, 300 }, 0, false, false);
            },
            true },
        { "space", [](BitmapManager& m) { m.RawCharacter(32, false); }, true },
        { "right click",
            [](BitmapManager& m) {
                m.RawMouseMove({ 400, 300 });
                m.RawMouseButton({ 400, 300 }, 1, true, false);
                m.RawMouseButton({ 400, 300 }, 1, false, false);
            },
            false },
        { "another character", [](BitmapManager& m) { m.RawCharacter('x', false); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RefPointer<MessengerStateGraph> graph = Start("Movie = frames.mov\n");
        ASSERT_TRUE(graph);
        Frame(*graph, 10);
        c.input(Manager());
        Frame(*graph, 1);
        EXPECT_EQ(Current(*graph), c.skips ? "Next" : "M");
        graph->Stop();
    }
}

TEST_F(FullscreenMovieStateTest, NothingToPlayMovesOnAndAMissingFileFails)
{
    struct Case {
        const char* keys;
        const char* after;
    };
    // A start state that cannot be entered leaves the graph without one.
    const Case cases[] = {
        { "", "Next" },
        { "Sound = \n", "Next" },
        { "Movie = absent.mov\n", "<none>" },
        { "Movie = frames.mov, absent.aiff\n", "<none>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RefPointer<MessengerStateGraph> graph = Start(c.keys);
        ASSERT_TRUE(graph);
        if (MessengerFullscreenMovieState* state = MovieState(*graph)) {
            EXPECT_EQ(state->GetBackground(), nullptr);
        }
        Frame(*graph, 1);
        EXPECT_EQ(Current(*graph), c.after);
        graph->Stop();
    }
}

} // namespace
} // namespace KOLVO::Testing
