/*
 * Checks how script sections become a state graph: which states it gets and how they are numbered,
 * how Action and AutoAction keys turn into actions, and which mistakes keep the graph from being
 * built. The tests pass text to MakeGraph, or add scripts and call CreateMessenger themselves,
 * then inspect the result through lookups or run it with Start, Trigger and Update. An action
 * number written in a script is looked up with 256 added, so Action = A, 0, B is found as 256.
 */
#include "StatesTestSupport.h"
#include "states/MessengerState.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using ScriptedGraphTest = StatesTest;

} // namespace

// Ids follow the order of the keys and not the kind of state: B is listed first and gets 257, the
// start state A gets 258 and the end state E gets 259. An unknown name gives id 0 and is of no
// kind.
TEST_F(ScriptedGraphTest, StatesAreChildrenNumberedFrom257InKeyOrder)
{
    RefPointer<MessengerStateGraph> graph = MakeGraph(u"[G]\nClass = StateGraph\nState = B\nStartState = A\n"
                                                      u"EndState = E\n[A]\nClass = State\n[B]\nClass = State\n"
                                                      u"[E]\nClass = State\n");
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->FindStateIdByName(u"B"), 257u);
    EXPECT_EQ(graph->FindStateIdByName(u"a"), 258u); // names ignore A-Z case
    EXPECT_EQ(graph->FindStateIdByName(u"E"), 259u);
    EXPECT_EQ(graph->FindStateIdByName(u"Nobody"), 0u);
    EXPECT_EQ(graph->States().size(), 4u); // and the built-in end state
    EXPECT_TRUE(graph->IsStateOfKind(u"A", StateKind::Start));
    EXPECT_TRUE(graph->IsStateOfKind(u"B", StateKind::Ordinary));
    EXPECT_TRUE(graph->IsStateOfKind(u"E", StateKind::End));
    EXPECT_FALSE(graph->IsStateOfKind(u"E", StateKind::Ordinary));
    EXPECT_FALSE(graph->IsStateOfKind(u"Nobody", StateKind::Ordinary));
    EXPECT_EQ(graph->Find(u"A")->GetParent(), graph.Get());

    ASSERT_TRUE(graph->Start());
    EXPECT_EQ(CurrentName(*graph), "A");
    EXPECT_EQ(graph->CurrentEndState(), nullptr);
}

// Trigger only records the move, so A stays current until Update. That one call still updates A,
// then leaves it, enters B and updates B as well, which is the order the log must show.
TEST_F(ScriptedGraphTest, ActionKeyLeadsFromStateToStateOnTheNextUpdate)
{
    RefPointer<MessengerStateGraph> graph = MakeGraph(u"[G]\nClass = StateGraph\nStartState = A\nState = B\n"
                                                      u"Action = A, 0, B\n[A]\nClass = ProbeState\n"
                                                      u"[B]\nClass = ProbeState\n");
    ASSERT_TRUE(graph);
    Action* action = graph->FindAction(graph->FindStateIdByName(u"A"), 256);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->to->GetId(), graph->FindStateIdByName(u"B"));

    ASSERT_TRUE(graph->Start());
    graph->GetCurrentState()->Trigger(256);
    EXPECT_EQ(CurrentName(*graph), "A");
    graph->Update();
    EXPECT_EQ(CurrentName(*graph), "B");
    EXPECT_EQ(StateLog(), (std::vector<std::string> { "A.Enter", "A.Update", "A.Leave", "B.Enter", "B.Update" }));

    // A number B does not have takes its end action.
    graph->GetCurrentState()->Trigger(256);
    graph->Update();
    ASSERT_NE(graph->CurrentEndState(), nullptr);
    EXPECT_EQ(graph->CurrentEndState()->GetId(), kBuiltInEndStateId);
}

// AutoAction = 3, Menu stands for one action numbered 3 + 256 = 259 from each state other than
// Menu, all leading to Menu.
TEST_F(ScriptedGraphTest, AutoActionLeadsFromEveryOtherStateButNeverToItself)
{
    RefPointer<MessengerStateGraph> graph = MakeGraph(u"[G]\nClass = NavigationStateGraph\nStartState = Menu\n"
                                                      u"State = A\nState = B\nAutoAction = 3, Menu\n"
                                                      u"[Menu]\nClass = State\n[A]\nClass = State\n"
                                                      u"[B]\nClass = State\n");
    ASSERT_TRUE(graph);
    uint32_t menu = graph->FindStateIdByName(u"Menu");
    for (const char16_t* from : { u"A", u"B" }) {
        Action* action = graph->FindAction(graph->FindStateIdByName(from), 259);
        ASSERT_NE(action, nullptr) << String(from).ToUtf8();
        EXPECT_EQ(action->to->GetId(), menu);
    }
    // The built-in end state counts among the other states, although no key names it.
    EXPECT_NE(graph->FindAction(kBuiltInEndStateId, 259), nullptr);
    EXPECT_EQ(graph->FindAction(menu, 259), nullptr);

    // So Menu's own 259 is an undeclared number there: the graph ends.
    ASSERT_TRUE(graph->Start());
    graph->GetCurrentState()->Trigger(259);
    graph->Update();
    ASSERT_NE(graph->CurrentEndState(), nullptr);
    EXPECT_EQ(graph->CurrentEndState()->GetId(), kBuiltInEndStateId);
}

// Removing A also drops the AutoAction record that leads to it and the action made from that
// record, so Menu's 256 finds nothing and no action is left pointing at a state outside the graph.
TEST_F(ScriptedGraphTest, RemovedStateTakesItsAutoActionRecord)
{
    RefPointer<MessengerStateGraph> graph
        = MakeGraph(u"[G]\nClass = StateGraph\nStartState = Menu\nState = A\n"
                    u"AutoAction = 0, A\n[Menu]\nClass = State\n[A]\nClass = State\n");
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->AutoActions().size(), 1u);
    // A reference of the test's own, so that A does not depend on the graph's reference while it
    // is being removed.
    RefPointer<State> a(graph->FindState(graph->FindStateIdByName(u"A")));
    ASSERT_TRUE(graph->RemoveState(a.Get()));
    EXPECT_TRUE(graph->AutoActions().empty());
    EXPECT_EQ(graph->FindAction(graph->FindStateIdByName(u"Menu"), 256), nullptr);
}

// Sections that do not build a graph, and the refusal each reports.
TEST_F(ScriptedGraphTest, BrokenGraphsAreRefused)
{
    // Every case gets these three sections, so names such as Nowhere and Missing fail because
    // nothing defines them.
    const char16_t* states = u"[A]\nClass = State\n[B]\nClass = State\n[C]\nClass = State\n";
    struct Case {
        const char16_t* graph;
        uint32_t error;
    };
    // An action is identified by source and number, so A, 5, B and A, 5, C clash although their
    // targets differ. An AutoAction is identified by its number alone, so 1, B and 1, A clash in
    // the same way.
    const Case cases[] = {
        { u"StartState = A\nStartState = B\n", kStateErrorSecondStartState },
        { u"State = A\n", kStateErrorStartStateMissing }, { u"StartState = A\nState =\n", kStateErrorStateList },
        { u"StartState = A\nState = B\nAction = A, -1, B\n", kStateErrorNegativeNumber },
        { u"StartState = A\nAutoAction = -2, A\n", kStateErrorNegativeNumber },
        { u"StartState = A\nState = B\nState = C\nAction = A, 5, B\nAction = A, 5, C\n", kStateErrorActionAdd },
        { u"StartState = A\nAction = A, 0, Nowhere\n", kStateErrorActionTarget },
        { u"StartState = A\nAction = Nowhere, 0, A\n", kStateErrorActionSource },
        { u"StartState = A\nState = B\nAutoAction = 1, B\nAutoAction = 1, A\n", kStateErrorDuplicateAutoAction },
        { u"StartState = A\nAutoAction = 1, Nowhere\n", kStateErrorAutoActionTarget },
        { u"StartState = Missing\n", kStateErrorStateCreate },
        { u"StartState = A\nState = a\n", kStateErrorStateCreate }, // one child per name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.graph).ToUtf8());
        // The search below goes through all recorded errors, so one left by an earlier case could
        // hide a refusal that is no longer reported.
        ClearErrors();
        String text = String(u"[G]\nClass = StateGraph\n") + c.graph + states;
        RefPointer<MessengerStateGraph> graph = MakeGraph(text.Text());
        EXPECT_FALSE(graph);
        // The specific refusal comes before the graph's own.
        bool seen = false;
        for (const ErrorTree* e = CurrentErrorRoot().Newest(); e; e = e->Next())
            seen = seen || uint32_t(e->Code() & 0xFFFF) == c.error;
        EXPECT_TRUE(seen) << "newest: " << NewestError();
    }
}

// A state section is only built inside a graph. CreateMessenger gives nothing back both without a
// parent and with a parent that is not a graph, and in the second case it must not leave a child
// behind under that parent.
TEST_F(ScriptedGraphTest, StateFactoryNeedsAGraphAround)
{
    Script* script = Add("t.ini", u"[S]\nClass = State\n[P]\nClass = State\n");
    EXPECT_FALSE(CreateMessenger(u"S", nullptr, script));
    RefPointer<Probe> notAGraph(new Probe(u"Screen", nullptr, nullptr));
    ASSERT_TRUE(notAGraph->Init());
    EXPECT_FALSE(CreateMessenger(u"S", notAGraph.Get(), script));
    EXPECT_TRUE(notAGraph->Children().empty());
}

// Defined makes the section of the same name in the other script describe the state. The local [A]
// has no Class, so both the ProbeState and its From attribute can only come from screens.ini.
TEST_F(ScriptedGraphTest, DefinedMovesAStateToAnotherScript)
{
    Add("screens.ini", u"[A]\nClass = ProbeState\nAttribute = From(screens)\n");
    RefPointer<MessengerStateGraph> graph
        = MakeGraph(u"[G]\nClass = StateGraph\nStartState = A\n[A]\nDefined = screens.ini\n");
    ASSERT_TRUE(graph);
    Messenger* a = graph->Find(u"A");
    ASSERT_NE(dynamic_cast<ProbeState*>(a), nullptr);
    BasicArray<Fragment> from;
    ASSERT_TRUE(a->GetAttribute(u"From", from));
    EXPECT_EQ(from.front().TextString(), String(u"screens"));
}
