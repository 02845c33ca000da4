/*
 * Exercises frame-by-frame cursor animation at three levels: a hand-built AnimatedCursor, the
 * built-in tables of DravikCursor, and the cursor that a viewport script installs. Frames go in
 * first, then states that name them, then links that join states by transition frames. SetShape
 * switches at once, while RequestShape fills a plan of steps that later AdvanceFrame calls work
 * off. The installed cursor is driven through pointer moves and manager updates instead, and its
 * last test compares a loop that ticks throughout with one that sleeps for as long as QuietFor
 * permits.
 */
#include "ControlsTestSupport.h"

#include "controls/AnimatedCursor.h"
#include "controls/DravikCursor.h"
#include "render/ControlBody.h"
#include "support/SleepingLoop.h"

#include <string>
#include <tuple>
#include <utility>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Frames = BasicArray<uint32_t>;

// Shape 1 loops frames 10, 11, 12; shape 2 loops 20, 21; shape 3 loops 30;
// shape 6 plays 60, 61 once and goes on to 1; shape 4 has no links.
class AnimatedCursorTest : public ::testing::Test {
protected:
    // Frames must exist before the states that name them, and state 1 before state 6, which goes
    // on to it: AddState refuses unknown ids. The right edge of a frame's source rectangle equals
    // its id, so a test can tell from the rectangle which frame is showing. Frames 90 to 94 belong
    // to no state and are left for transitions.
    void SetUp() override
    {
        cursor = new AnimatedCursor;
        for (uint32_t id : { 10, 11, 12, 20, 21, 30, 40, 60, 61, 90, 91, 92, 93, 94 })
            ASSERT_TRUE(cursor->AddFrame(id, { { 0, 0, float(id), 1 }, { 1, 1 } }));
        ASSERT_TRUE(cursor->AddState(1, Frames { 10, 11, 12 }));
        ASSERT_TRUE(cursor->AddState(2, Frames { 20, 21 }));
        ASSERT_TRUE(cursor->AddState(3, Frames { 30 }));
        ASSERT_TRUE(cursor->AddState(4, Frames { 40 }));
        ASSERT_TRUE(cursor->AddState(6, Frames { 60, 61 }, 1));
    }

    // Advances n frames, noting the shape and frame index after each.
    std::vector<std::pair<uint32_t, uint32_t>> Advance(int n)
    {
        std::vector<std::pair<uint32_t, uint32_t>> seen;
        for (int i = 0; i < n; ++i) {
            cursor->AdvanceFrame();
            seen.push_back({ cursor->GetShape(), cursor->GetFrameIndex() });
        }
        return seen;
    }

    RefPointer<AnimatedCursor> cursor;
    // While a link's frames play, GetShape reports a transition id instead of a state id. With a
    // single link added, that id is this one.
    static constexpr uint32_t T1 = AnimatedCursor::kFirstTransitionId;
};

// Shape 0 means no shape and can't be defined, nor can the id with the top bit set that is tried
// here. Empty frame lists, duplicate ids, unknown frames and unknown follow-on states are refused
// too. The id 7 stays free throughout, so its refusals come from the other arguments.
TEST_F(AnimatedCursorTest, AddingChecksItsArguments)
{
    EXPECT_FALSE(cursor->AddFrame(10, {}));
    EXPECT_FALSE(cursor->AddState(0, Frames { 10 }));
    EXPECT_FALSE(cursor->AddState(0x80000005u, Frames { 10 }));
    EXPECT_FALSE(cursor->AddState(7, Frames {}));
    EXPECT_FALSE(cursor->AddState(1, Frames { 10 }));
    EXPECT_FALSE(cursor->AddState(7, Frames { 99 }));
    EXPECT_FALSE(cursor->AddState(7, Frames { 10 }, 8));
    // Has to succeed before the table below runs, as it is what makes the table's second entry a
    // duplicate.
    EXPECT_TRUE(cursor->AddLink(1, 0, 2, Frames { 90 }));
    struct Case {
        uint32_t source;
        int32_t at;
        uint32_t destination;
        Frames frames;
    };
    // In order: a link from a shape to itself, a second link with the same source, frame and
    // destination, a source that plays once, a frame index past the last one (shape 1 has 0 to 2),
    // an unknown destination and an unknown frame.
    const Case refused[] = {
        { 1, 0, 1, { 90 } },
        { 1, 0, 2, { 91 } },
        { 6, 0, 1, { 90 } },
        { 1, 3, 2, { 90 } },
        { 1, 1, 9, { 90 } },
        { 1, 1, 2, { 99 } },
    };
    for (const Case& c : refused)
        EXPECT_FALSE(cursor->AddLink(c.source, c.at, c.destination, c.frames)) << c.source << "->" << c.destination;
    // The same pair of shapes may be linked again at another frame index, so the index is part of
    // what makes a link a duplicate. Frame 91 can also serve several links.
    EXPECT_TRUE(cursor->AddLink(1, 1, 2, Frames { 91 }));
    EXPECT_TRUE(cursor->AddLink(1, -1, 3, Frames { 91 }));
}

// A new cursor has shape 0 and no current frame, and a refused SetShape doesn't stand in the way
// of a later valid one. The four advances give indices 0, 1, 2, 0: the first one merely holds
// frame 0, and the single wrap from 2 to 0 makes the loop count 1.
TEST_F(AnimatedCursorTest, SetShapeSwitchesAtOnce)
{
    EXPECT_EQ(cursor->GetShape(), 0u);
    AnimatedCursor::Frame frame;
    EXPECT_FALSE(cursor->GetCurrentFrame(frame));
    EXPECT_FALSE(cursor->SetShape(9));
    EXPECT_TRUE(cursor->SetShape(1));
    EXPECT_EQ(cursor->GetShape(), 1u);
    EXPECT_TRUE(cursor->GetCurrentFrame(frame));
    EXPECT_EQ(frame.source.right, 10);
    // The first frame of a state shows for a whole interval.
    EXPECT_EQ(Advance(4), (std::vector<std::pair<uint32_t, uint32_t>> { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 0 } }));
    EXPECT_EQ(cursor->GetLoopCount(), 1u);
    EXPECT_TRUE(cursor->SetShape(0));
    EXPECT_EQ(cursor->GetShape(), 0u);
}

// The extra advance on frame 0 belongs to a start by SetShape. Shape 6 shows index 0 after the
// first advance, but shape 1, entered by playing on, shows index 0 once and is at index 1 on the
// next advance.
TEST_F(AnimatedCursorTest, OneShotStateGoesOn)
{
    ASSERT_TRUE(cursor->SetShape(6));
    EXPECT_EQ(Advance(4), (std::vector<std::pair<uint32_t, uint32_t>> { { 6, 0 }, { 6, 1 }, { 1, 0 }, { 1, 1 } }));
}

// Two advances leave shape 1 at index 1. The link departs from index 0, so the loop runs on
// through 2 and 0 before the transition's two frames play, and shape 2 then starts at its own
// index 0. The plan is empty once the destination has been reached.
TEST_F(AnimatedCursorTest, RequestWaitsForTheLinksFrameAndPlaysTheTransition)
{
    ASSERT_TRUE(cursor->AddLink(1, 0, 2, Frames { 90, 91 }));
    ASSERT_TRUE(cursor->SetShape(1));
    Advance(2);
    ASSERT_TRUE(cursor->RequestShape(2, false));
    ASSERT_EQ(cursor->GetPlan().size(), 1u);
    EXPECT_EQ(Advance(7),
        (std::vector<std::pair<uint32_t, uint32_t>> {
            { 1, 2 }, { 1, 0 }, { T1, 0 }, { T1, 1 }, { 2, 0 }, { 2, 1 }, { 2, 0 } }));
    EXPECT_TRUE(cursor->GetPlan().empty());
}

TEST_F(AnimatedCursorTest, TheCheapestChainIsPlanned)
{
    // 1 -> 2 -> 3 costs 2 + 2 frames; the direct link plays 5.
    ASSERT_TRUE(cursor->AddLink(1, 0, 3, Frames { 90, 91, 92, 93, 94 }));
    ASSERT_TRUE(cursor->AddLink(1, 0, 2, Frames { 90 }));
    ASSERT_TRUE(cursor->AddLink(2, 0, 3, Frames { 91 }));
    ASSERT_TRUE(cursor->SetShape(1));
    ASSERT_TRUE(cursor->RequestShape(3, false));
    const BasicDeque<AnimatedCursor::Step>& plan = cursor->GetPlan();
    ASSERT_EQ(plan.size(), 2u);
    // A step's link pointer is null when the step is a plain jump, so it is checked before it is
    // followed.
    ASSERT_NE(plan[0].first, nullptr);
    ASSERT_NE(plan[1].first, nullptr);
    EXPECT_EQ(plan[0].first->destination->id, 2u);
    EXPECT_EQ(plan[1].first->destination->id, 3u);
}

// The first legs tie: waiting 2 and playing 1 makes 3, waiting 1 and playing 2 makes 3 as well.
// The route through shape 3 still has to play frame 93 to get to shape 2, so the direct link wins.
// The costs depend on starting from index 1, which is why the index is asserted before the
// request.
TEST_F(AnimatedCursorTest, WaitingFramesCountInTheCost)
{
    // From frame 1 of shape 1 the link at frame 0 waits 2 frames; the one
    // at frame 2 waits 1 and plays one frame more.
    ASSERT_TRUE(cursor->AddLink(1, 0, 2, Frames { 90 }));
    ASSERT_TRUE(cursor->AddLink(1, 2, 3, Frames { 91, 92 }));
    ASSERT_TRUE(cursor->AddLink(3, 0, 2, Frames { 93 }));
    ASSERT_TRUE(cursor->SetShape(1));
    Advance(2);
    ASSERT_EQ(cursor->GetFrameIndex(), 1u);
    ASSERT_TRUE(cursor->RequestShape(2, false));
    ASSERT_EQ(cursor->GetPlan().size(), 1u);
    EXPECT_EQ(cursor->GetPlan()[0].first->at, 0);
}

// The order of the AddLink calls is part of this test: swapping the links to 2 and 4 would change
// which chain is expected.
TEST_F(AnimatedCursorTest, BetweenEqualChainsTheFirstLinkWins)
{
    // 1 -> 2 -> 3 and 1 -> 4 -> 3 cost the same; the link to 2 was added first.
    ASSERT_TRUE(cursor->AddLink(1, 0, 2, Frames { 90 }));
    ASSERT_TRUE(cursor->AddLink(1, 0, 4, Frames { 91 }));
    ASSERT_TRUE(cursor->AddLink(2, 0, 3, Frames { 92 }));
    ASSERT_TRUE(cursor->AddLink(4, 0, 3, Frames { 93 }));
    ASSERT_TRUE(cursor->SetShape(1));
    ASSERT_TRUE(cursor->RequestShape(3, false));
    ASSERT_EQ(cursor->GetPlan().size(), 2u);
    EXPECT_EQ(cursor->GetPlan()[0].first->destination->id, 2u);
}

// No link leads to shape 4, so the request still succeeds but plans one step without a link. That
// step waits for no particular frame: the next advance is already on index 0 of shape 4.
TEST_F(AnimatedCursorTest, WithoutAChainTheCursorJumps)
{
    ASSERT_TRUE(cursor->SetShape(1));
    Advance(1);
    ASSERT_TRUE(cursor->RequestShape(4, false));
    ASSERT_EQ(cursor->GetPlan().size(), 1u);
    EXPECT_EQ(cursor->GetPlan()[0].first, nullptr);
    EXPECT_EQ(Advance(1), (std::vector<std::pair<uint32_t, uint32_t>> { { 4, 0 } }));
}

// With shape 0 there is nothing to lead over from, so the request takes effect before any advance.
// Asking for the shape already showing succeeds and plans nothing.
TEST_F(AnimatedCursorTest, RequestsRefuseUnknownShapesAndStartAtOnceWhenHidden)
{
    EXPECT_FALSE(cursor->RequestShape(9, false));
    EXPECT_TRUE(cursor->RequestShape(2, false));
    EXPECT_EQ(cursor->GetShape(), 2u);
    EXPECT_TRUE(cursor->RequestShape(2, false));
    EXPECT_TRUE(cursor->GetPlan().empty());
}

// Checks the built-in tables through the public calls. Cells are 26 pixels square, so column 9
// spans 234 to 260 and shape 2 begins at 260. Ten advances end on column 9, not 10, because the
// first one holds frame 0.
TEST(DravikCursorTables, FramesStatesAndLinks)
{
    RefPointer<TestManager> manager(new TestManager);
    ASSERT_TRUE(manager->Initialize());
    RefPointer<DravikCursor> cursor(new DravikCursor);
    ASSERT_TRUE(cursor->CreateBody(manager.Get()));
    for (uint32_t id : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 100 })
        EXPECT_TRUE(cursor->HasState(id)) << id;
    EXPECT_FALSE(cursor->HasState(16));
    ASSERT_TRUE(cursor->SetShape(1));
    AnimatedCursor::Frame frame;
    ASSERT_TRUE(cursor->GetCurrentFrame(frame));
    EXPECT_EQ(frame.source, (Rect { 0, 0, 26, 26 }));
    EXPECT_EQ(frame.hotSpot, (Point { 3, 2 }));
    // Shape 1 plays row 0, columns 0-9; shape 2 columns 10-16.
    for (int i = 0; i < 10; ++i)
        cursor->AdvanceFrame();
    ASSERT_TRUE(cursor->GetCurrentFrame(frame));
    EXPECT_EQ(frame.source, (Rect { 26 * 9, 0, 26 * 10, 26 }));
    ASSERT_TRUE(cursor->SetShape(2));
    ASSERT_TRUE(cursor->GetCurrentFrame(frame));
    EXPECT_EQ(frame.source, (Rect { 260, 0, 286, 26 }));
    // The busy shape is reached through the intermediate one.
    ASSERT_TRUE(cursor->SetShape(1));
    ASSERT_TRUE(cursor->RequestShape(15, false));
    ASSERT_EQ(cursor->GetPlan().size(), 2u);
    EXPECT_EQ(cursor->GetPlan()[0].first->destination->id, DravikCursor::kBusyLead);
}

class InstalledCursorTest : public ControlsTest { };

TEST_F(InstalledCursorTest, FollowsThePointerAndTheShapesOfControls)
{
    std::u16string text = kScriptHeader;
    text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = A\n"
            u"[A]\nClass = Control\nPosition = 100, 100\nSize = 50, 50\nColor = 1, 1, 1\nCursor = Clickable\n";
    ASSERT_NE(MakeViewport(text.c_str()), nullptr);
    RefPointer<Cursor> installed = Manager()->GetCursorControl();
    auto* cursor = dynamic_cast<AnimatedCursor*>(installed.Get());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetShape(), 1u);
    MoveTo(40, 30);
    Frame(10);
    // The hot spot (3, 2) lies on the pointer: 40 - 3 = 37 and 30 - 2 = 28, and a cell of 26
    // pixels then ends at 63 and 54.
    EXPECT_EQ(cursor->GetBody()->GetBounds(), (Rect { 37, 28, 63, 54 }));
    // The point lies inside control A, which covers 100 to 150 both ways. Its cursor shape is
    // requested, not set, so shape 1 is still showing while the plan is pending.
    MoveTo(120, 120);
    Frame(10);
    EXPECT_EQ(cursor->GetShape(), 1u);
    ASSERT_FALSE(cursor->GetPlan().empty());
    // One frame per 33 ms: the default shape reaches its frame 0 again,
    // plays the link's frames, then shows the clickable shape.
    for (int i = 0; i < 100 && cursor->GetShape() != 2; ++i)
        Frame(10);
    EXPECT_EQ(cursor->GetShape(), 2u);
    // Without a shape the cursor shows nothing.
    ASSERT_TRUE(cursor->SetShape(0));
    Frame(40);
    EXPECT_EQ(cursor->GetBody()->GetBounds(), (Rect { 0, 0, 0, 0 }));
    viewport = nullptr;
}

// Runs the same script twice and compares the lists of changes, times included. The pass that
// ticks throughout must come first, since its list is the yardstick for the sleeping one. TearDown
// and SetUp are called by hand so that the second pass doesn't inherit the cursor state of the
// first.
TEST_F(InstalledCursorTest, ALoopThatSleepsWhileTheCursorIsQuietShowsTheSameFrames)
{
    std::u16string text = kScriptHeader;
    text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = A\n"
            u"[A]\nClass = Control\nPosition = 100, 100\nSize = 50, 50\nColor = 1, 1, 1\nCursor = Clickable\n";
    using Seen = std::tuple<uint32_t, uint32_t, uint32_t>;
    std::vector<Seen> every;
    for (bool sleeping : { false, true }) {
        SCOPED_TRACE(sleeping ? "sleeping" : "every tick");
        TearDown();
        SetUp();
        ASSERT_NE(MakeViewport(text.c_str()), nullptr);
        RefPointer<Cursor> installed = Manager()->GetCursorControl();
        auto* cursor = dynamic_cast<AnimatedCursor*>(installed.Get());
        ASSERT_NE(cursor, nullptr);
        // A move leaves the body behind the pointer until the next tick.
        MoveTo(120, 120);
        EXPECT_EQ(cursor->QuietFor(), kUpdateEveryTick);
        Frame(10);
        // Starting with one entry keeps seen.back() valid in the callback below.
        std::vector<Seen> seen { { 0, cursor->GetShape(), cursor->GetFrameIndex() } };
        RunTicks(
            clock, 2000, sleeping, [&] { return cursor->QuietFor(); },
            [&](uint32_t elapsed) {
                Manager()->Update();
                Seen now { elapsed, cursor->GetShape(), cursor->GetFrameIndex() };
                // Records a tick only when shape or frame index differs from the last entry. The
                // two passes tick a different number of times, so a list of all ticks could not be
                // compared.
                if (std::get<1>(seen.back()) != std::get<1>(now) || std::get<2>(seen.back()) != std::get<2>(now))
                    seen.push_back(now);
            });
        if (!sleeping)
            every = seen;
        // Without this, two lists that hold hardly any animation would also compare equal.
        EXPECT_GT(seen.size(), 3u);
        EXPECT_EQ(seen, every);
        // Without a shape it has nothing to do.
        ASSERT_TRUE(cursor->SetShape(0));
        Frame(10);
        EXPECT_EQ(cursor->QuietFor(), kUpdateNotDue);
        viewport = nullptr;
    }
}

} // namespace
