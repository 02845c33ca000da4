/*
 * Exercises the state graph directly, with states and actions added in code instead of read from a
 * script. The probe states write their Enter, Update and Leave calls to one shared log and can
 * trigger an action or refuse a move, so a test can check both where the graph ends up and the
 * order of calls that led there. A test adds states, then the actions between them, calls Start,
 * triggers, and calls Update to carry out the pending move. Refusals are read back from the newest
 * recorded error.
 */
#include "states/StateGraph.h"
#include "core/ErrorReporting.h"
#include "states/StateErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KOLVO;

namespace {

// One log for all probes, so that calls on different states appear in a single sequence. SetUp
// empties it.
std::vector<std::string> g_log;

// A state that logs its calls and can be told to trigger or to refuse.
class Probe : public State {
public:
    Probe(uint32_t id, StateGraph* graph, const char* name)
        : State(id, graph)
        , name(name)
    {
    }
    bool Enter() override
    {
        g_log.push_back(name + ".Enter");
        if (triggerOnEnter)
            Trigger(triggerOnEnter);
        return enterResult;
    }
    void Update() override
    {
        g_log.push_back(name + ".Update");
        if (triggerOnUpdate)
            Trigger(triggerOnUpdate);
    }
    bool Leave() override
    {
        g_log.push_back(name + ".Leave");
        return leaveResult;
    }
    // Records the call and passes it on, so that the base class still does its own part.
    void Detach() override
    {
        detached = true;
        State::Detach();
    }

    std::string name;
    // The action number to trigger from Enter, with 0 for none. It stays set, so each further
    // entry triggers again.
    uint32_t triggerOnEnter { 0 };
    uint32_t triggerOnUpdate { 0 };
    // What Enter returns, as leaveResult is what Leave returns; false refuses the move and sends
    // the graph to its built-in end state.
    bool enterResult { true };
    bool leaveResult { true };
    bool detached { false };
};

// Gives the low 16 bits of the newest code, which is the part that the kStateError constants are
// compared with, or 0 when there is no error. SetUp does not clear the errors, so the value is
// only meaningful right after a call that is expected to fail.
uint32_t NewestValue()
{
    const ErrorTree* newest = CurrentErrorRoot().Newest();
    return newest ? uint32_t(newest->Code() & 0xFFFF) : 0;
}

class StateGraphTest : public ::testing::Test {
protected:
    // One test also calls this in the middle of its run to start over. It replaces the graph and
    // empties the log but leaves the states list alone, so that test has to clear the list itself.
    void SetUp() override
    {
        g_log.clear();
        graph = new StateGraph;
        ASSERT_TRUE(graph->Initialize());
    }

    // States get ids from 257 on, as the scripted ones do.
    RefPointer<Probe> Add(const char* name, StateKind kind = StateKind::Ordinary)
    {
        // The first state gets 257, the second 258, and so on. The number comes from the size of
        // the list, so a state built without this helper does not use one up.
        RefPointer<Probe> state(new Probe(257 + uint32_t(states.size()), graph.Get(), name));
        EXPECT_TRUE(graph->AddState(state.Get(), kind));
        states.push_back(state);
        return state;
    }

    // Gives 0 when there is no current state.
    uint32_t CurrentId() const { return graph->GetCurrentState() ? graph->GetCurrentState()->GetId() : 0; }

    RefPointer<StateGraph> graph;
    std::vector<RefPointer<Probe>> states;
};

} // namespace

// Start enters A and goes no further, so the log holds that single call; the first update is left
// to Update.
TEST_F(StateGraphTest, StartEntersTheStartStateWithoutUpdatingIt)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    ASSERT_TRUE(graph->Start());
    EXPECT_EQ(graph->GetCurrentState(), a.Get());
    EXPECT_EQ(graph->CurrentEndState(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string> { "A.Enter" }));

    // Every state received the end action to the built-in end state.
    Action* end = graph->FindAction(a->GetId(), kEndAction);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->to->GetId(), kBuiltInEndStateId);
    // The built-in end state itself has none.
    EXPECT_EQ(graph->FindAction(kBuiltInEndStateId, kEndAction), nullptr);
}

// A second start state, a second state with the same id and a second action with the same source
// and number are each refused, and what was there first stays in force: 261 still leads from A to
// C after the attempt with D.
TEST_F(StateGraphTest, OneStartStateAndOneActionPerSourceAndNumber)
{
    Add("A", StateKind::Start);
    // Built by hand because the fixture's Add expects AddState to succeed.
    RefPointer<Probe> b(new Probe(300, graph.Get(), "B"));
    EXPECT_FALSE(graph->AddState(b.Get(), StateKind::Start));
    EXPECT_EQ(NewestValue(), kStateErrorSecondStartState);

    RefPointer<Probe> same(new Probe(257, graph.Get(), "Again"));
    EXPECT_FALSE(graph->AddState(same.Get(), StateKind::Ordinary));
    EXPECT_EQ(NewestValue(), kStateErrorDuplicateId);

    RefPointer<Probe> c = Add("C");
    RefPointer<Probe> d = Add("D");
    EXPECT_TRUE(graph->AddAction(states[0].Get(), c.Get(), 261));
    // The target takes no part: A, 5, D is the same action as A, 5, C.
    EXPECT_FALSE(graph->AddAction(states[0].Get(), d.Get(), 261));
    EXPECT_EQ(NewestValue(), kStateErrorDuplicateAction);
    EXPECT_EQ(graph->FindAction(257, 261)->to, c.Get());

    // This state was never added to the graph, so it can be neither the source nor the target of
    // an action.
    RefPointer<Probe> stranger(new Probe(999, nullptr, "Stranger"));
    EXPECT_FALSE(graph->AddAction(stranger.Get(), c.Get(), 300));
    EXPECT_EQ(NewestValue(), kStateErrorSourceNotInGraph);
    EXPECT_FALSE(graph->AddAction(c.Get(), stranger.Get(), 300));
    EXPECT_EQ(NewestValue(), kStateErrorTargetNotInGraph);
}

TEST_F(StateGraphTest, StartWithoutStartStateFails)
{
    Add("A");
    EXPECT_FALSE(graph->Start());
    EXPECT_EQ(NewestValue(), kStateErrorNoStartState);
    EXPECT_EQ(graph->GetCurrentState(), nullptr);
}

TEST_F(StateGraphTest, TriggeredActionLeavesThenEntersOnTheNextUpdate)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    RefPointer<Probe> b = Add("B");
    ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
    ASSERT_TRUE(graph->Start());
    EXPECT_TRUE(graph->IsQuiet());
    a->Trigger(256);
    // The pending move needs the next update: the loop may not sleep past it.
    EXPECT_FALSE(graph->IsQuiet());
    EXPECT_EQ(CurrentId(), a->GetId());
    graph->Update();
    EXPECT_EQ(graph->GetCurrentState(), b.Get());
    EXPECT_EQ(g_log, (std::vector<std::string> { "A.Enter", "A.Update", "A.Leave", "B.Enter", "B.Update" }));
    EXPECT_TRUE(graph->IsQuiet());
}

// Where a trigger leads, whatever state is current.
TEST_F(StateGraphTest, TriggerResolution)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    RefPointer<Probe> b = Add("B");
    RefPointer<Probe> e = Add("E", StateKind::End);
    ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
    ASSERT_TRUE(graph->AddAction(b.Get(), e.Get(), 257));

    struct Case {
        State* from;
        uint32_t number;
        uint32_t expected; // 0: nothing pending
    };
    // 257 is tried from two states: A has no such action and falls back to its end action, while B
    // has one and reaches E.
    const Case cases[] = {
        { a.Get(), 256, b->GetId() },
        // An undeclared number takes the end action to the built-in end.
        { a.Get(), 999, kBuiltInEndStateId },
        { a.Get(), 257, kBuiltInEndStateId },
        // Found from the requesting state, not from the current one.
        { b.Get(), 257, e->GetId() },
        // The built-in end state has no end action: nothing is pending.
        { graph->GetBuiltInEndState(), 5, 0 },
    };
    // The graph is never started here, because Trigger looks the action up from the state it is
    // given. Each call replaces what the one before left pending, so the last case also shows that
    // a trigger leading nowhere clears the earlier move to E.
    for (const Case& c : cases) {
        graph->Trigger(c.from, c.number);
        Action* pending = graph->GetPendingAction();
        EXPECT_EQ(pending ? pending->to->GetId() : 0, c.expected) << c.from->GetId() << " " << c.number;
    }
}

TEST_F(StateGraphTest, UndeclaredNumberEndsAtTheBuiltInEndState)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    ASSERT_TRUE(graph->Start());
    // The trigger now comes from inside A's own Update, and the graph carries the move out before
    // that same call returns.
    a->triggerOnUpdate = 300;
    graph->Update();
    ASSERT_NE(graph->CurrentEndState(), nullptr);
    EXPECT_EQ(graph->CurrentEndState()->GetId(), kBuiltInEndStateId);
}

// A was triggered from outside, so it still gets its update when the call begins. After that, a
// state is updated only if it has not already asked to move on while being entered.
TEST_F(StateGraphTest, ChainedTriggersSettleInOneUpdate)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    RefPointer<Probe> b = Add("B");
    RefPointer<Probe> c = Add("C");
    RefPointer<Probe> d = Add("D", StateKind::End);
    ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
    ASSERT_TRUE(graph->AddAction(b.Get(), c.Get(), 256));
    ASSERT_TRUE(graph->AddAction(c.Get(), d.Get(), 256));
    b->triggerOnEnter = 256;
    c->triggerOnUpdate = 256;
    ASSERT_TRUE(graph->Start());
    a->Trigger(256);
    graph->Update();
    EXPECT_EQ(graph->CurrentEndState(), d.Get());
    // B triggered from Enter, so it was never updated; C from Update.
    EXPECT_EQ(g_log,
        (std::vector<std::string> { "A.Enter", "A.Update", "A.Leave", "B.Enter", "B.Leave", "C.Enter", "C.Update",
            "C.Leave", "D.Enter", "D.Update" }));
}

TEST_F(StateGraphTest, RefusedLeaveOrEnterGoesToTheBuiltInEndState)
{
    for (bool failLeave : { true, false }) {
        // Each pass needs a fresh graph, because the one before has already ended.
        SetUp();
        RefPointer<Probe> a = Add("A", StateKind::Start);
        RefPointer<Probe> b = Add("B");
        ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
        // Exactly one side refuses in each pass: with failLeave true, A will not be left and B
        // would accept; with false, A lets go and B will not be entered.
        a->leaveResult = !failLeave;
        b->enterResult = failLeave;
        ASSERT_TRUE(graph->Start());
        a->Trigger(256);
        graph->Update();
        ASSERT_NE(graph->CurrentEndState(), nullptr) << failLeave;
        EXPECT_EQ(graph->CurrentEndState()->GetId(), kBuiltInEndStateId);
        EXPECT_EQ(NewestValue(), failLeave ? kStateErrorLeave : kStateErrorEnter);
        states.clear();
    }
}

// A and B each trigger the other on entry, so the chain would never settle by itself. Update
// limits the moves of one call, reports the runaway and goes to the built-in end with nothing left
// pending.
TEST_F(StateGraphTest, StatesThatTriggerEachOtherForeverEndTheGraph)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    RefPointer<Probe> b = Add("B");
    ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
    ASSERT_TRUE(graph->AddAction(b.Get(), a.Get(), 256));
    ASSERT_TRUE(graph->Start());
    g_log.reserve(2 * 4 * StateGraph::kMaxTransitionsPerUpdate);
    // Set only after Start, so that the first entry into A triggers nothing and the chain begins
    // with the explicit trigger below.
    a->triggerOnEnter = b->triggerOnEnter = 256;
    a->Trigger(256);
    graph->Update();
    EXPECT_EQ(NewestValue(), kStateErrorRunaway);
    ASSERT_NE(graph->CurrentEndState(), nullptr);
    EXPECT_EQ(graph->CurrentEndState()->GetId(), kBuiltInEndStateId);
    EXPECT_EQ(graph->GetPendingAction(), nullptr);
    // Every state entered was left again: nothing it showed stays behind.
    size_t entered = 0, left = 0;
    for (const std::string& line : g_log) {
        entered += line.ends_with(".Enter");
        left += line.ends_with(".Leave");
    }
    // The built-in end state is not a probe and writes no log lines, so entering it does not upset
    // the balance.
    EXPECT_EQ(entered, left);
}

// Removing B takes the actions on both sides of it, its end action and the pending move towards
// it; a pending move left behind would lead into a state that the graph no longer holds.
TEST_F(StateGraphTest, RemoveStateTakesItsActionsAndAPendingOne)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    RefPointer<Probe> b = Add("B", StateKind::End);
    ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
    ASSERT_TRUE(graph->AddAction(b.Get(), a.Get(), 256));
    a->Trigger(256);
    ASSERT_NE(graph->GetPendingAction(), nullptr);

    ASSERT_TRUE(graph->RemoveState(b.Get()));
    EXPECT_TRUE(b->detached);
    EXPECT_EQ(b->GetGraph(), nullptr);
    EXPECT_EQ(graph->GetPendingAction(), nullptr);
    EXPECT_EQ(graph->FindAction(a->GetId(), 256), nullptr);
    EXPECT_EQ(graph->FindAction(b->GetId(), kEndAction), nullptr);
    EXPECT_TRUE(graph->EndStates().size() == 1); // the built-in one
    // B is no longer in the graph, so removing it a second time is refused.
    EXPECT_FALSE(graph->RemoveState(b.Get()));

    // Removing the start state leaves the graph without one, instead of keeping a pointer to it.
    ASSERT_TRUE(graph->RemoveState(a.Get()));
    EXPECT_EQ(graph->GetStartState(), nullptr);
}

// Stop leaves B and drops its pending end action, so the second Start begins at A with nothing
// carried over. The last two log lines are therefore B.Leave and A.Enter.
TEST_F(StateGraphTest, StopLeavesTheCurrentStateAndStartEntersAfresh)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    RefPointer<Probe> b = Add("B");
    ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
    ASSERT_TRUE(graph->Start());
    a->Trigger(256);
    graph->Update();
    b->Trigger(256); // pending end action
    ASSERT_TRUE(graph->Stop());
    EXPECT_EQ(graph->GetCurrentState(), nullptr);
    EXPECT_EQ(graph->GetPendingAction(), nullptr);
    ASSERT_TRUE(graph->Start());
    EXPECT_EQ(graph->GetCurrentState(), a.Get());
    EXPECT_EQ(g_log.back(), "A.Enter");
    EXPECT_EQ(g_log[g_log.size() - 2], "B.Leave");
}

// The test holds its own references, so the probes outlive the graph. The graph therefore has to
// detach them as it goes, or the final trigger would reach into a destroyed object.
TEST_F(StateGraphTest, DestroyingTheGraphDetachesEveryState)
{
    RefPointer<Probe> a = Add("A", StateKind::Start);
    RefPointer<Probe> b = Add("B");
    ASSERT_TRUE(graph->AddAction(a.Get(), b.Get(), 256));
    ASSERT_TRUE(graph->Start());
    graph = nullptr;
    EXPECT_TRUE(a->detached);
    EXPECT_TRUE(b->detached);
    // A detached state's trigger goes nowhere.
    a->Trigger(256);
}
