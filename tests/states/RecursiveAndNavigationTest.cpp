/*
 * Builds small state graphs from script text and drives them through Start, then Trigger or
 * SendText, then Update, to pin down two kinds of state: one that runs another graph inside
 * itself, and one that reacts to text messages and runs lists of actions when it is opened and
 * closed. A trigger only marks a move, and the next Update carries it out. Outcomes are read from
 * the current state's name, from variables the script wrote and from the errors recorded on the
 * way. Tests that look at errors clear the recorded ones before each case, since the record
 * outlasts a graph.
 */
#include "StatesTestSupport.h"
#include "states/MessengerRecursiveState.h"
#include "states/NavigationState.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using RecursiveStateTest = StatesTest;
using NavigationStateTest = StatesTest;

// Gives 0 while the graph is in no end state, so a comparison simply fails instead of following a
// null pointer.
uint32_t EndId(StateGraph& graph)
{
    return graph.CurrentEndState() ? graph.CurrentEndState()->GetId() : 0;
}

// Reads a key of section T, where the scripts' SetVar(Key(T), value) writes. The result of
// GetValue is not looked at: the tests count on a key that was never written reading as empty.
String Var(TestContext& context, const char16_t* key)
{
    String value;
    context.varConfig.GetValue(u"T", key, value);
    return value;
}

} // namespace

// With no Graph key there is nothing to run inside R, so the first Update takes the enclosing
// graph to its built-in end without any trigger from the test.
TEST_F(RecursiveStateTest, WithoutGraphItEndsItsGraphAtOnce)
{
    RefPointer<MessengerStateGraph> graph
        = MakeGraph(u"[G]\nClass = StateGraph\nStartState = R\n[R]\nClass = RecursiveState\n");
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->Start());
    graph->Update();
    EXPECT_EQ(EndId(*graph), kBuiltInEndStateId);
}

// How the sub-graph's end state moves the enclosing graph on.
TEST_F(RecursiveStateTest, SubGraphEndStatesBecomeActions)
{
    // Two graphs in one text: G holds R, and R runs Sub. Numbers in the script are triggered with
    // 256 added. So 256 in Ask is Sub's action 0 and leads to Yes; AutoProgress = Yes, 0 turns
    // that into action 0 of R, which leads G to Won. Maybe is an end state of Sub too, but has no
    // AutoProgress line.
    const char16_t* script = u"[G]\nClass = StateGraph\nStartState = R\nEndState = Won\nEndState = Lost\n"
                             u"Action = R, 0, Won\nAction = R, 1, Lost\n"
                             u"[R]\nClass = RecursiveState\nGraph = Sub\nAutoProgress = Yes, 0\n"
                             u"AutoProgress = No, 1\n"
                             u"[Sub]\nClass = StateGraph\nStartState = Ask\nEndState = Yes\nEndState = No\n"
                             u"EndState = Maybe\nAction = Ask, 0, Yes\nAction = Ask, 1, No\nAction = Ask, 2, Maybe\n"
                             u"[Won]\nClass = State\n[Lost]\nClass = State\n[Ask]\nClass = ProbeState\n"
                             u"[Yes]\nClass = State\n[No]\nClass = State\n[Maybe]\nClass = State\n";
    struct Case {
        uint32_t subAction; // triggered inside the sub-graph
        const char* ends;
        // What NewestValue() must give; 0 when the case reports nothing.
        uint32_t error;
    };
    const Case cases[] = {
        { 256, "Won", 0 },
        { 257, "Lost", 0 },
        // An end state AutoProgress does not map is reported and ends the graph.
        { 258, "<built-in end>", kStateErrorUnmappedEndState },
        // The sub-graph's own built-in end ends the enclosing one too.
        { 300, "<built-in end>", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subAction);
        // The case for 258 reports an error and the one after it expects none, so a leftover error
        // would fail that next case.
        ClearErrors();
        RefPointer<MessengerStateGraph> graph = MakeGraph(script);
        ASSERT_TRUE(graph);
        auto* recursive = dynamic_cast<MessengerRecursiveState*>(graph->Find(u"R"));
        ASSERT_NE(recursive, nullptr);
        MessengerStateGraph* sub = recursive->GetSubGraph();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetParent(), recursive);
        EXPECT_EQ(sub->GetOwnerState(), recursive);
        EXPECT_EQ(recursive->AutoProgress().size(), 2u);

        ASSERT_TRUE(graph->Start());
        // Entering R as part of the outer Start has already started Sub.
        EXPECT_EQ(CurrentName(*sub), "Ask");
        sub->GetCurrentState()->Trigger(c.subAction);
        // Only the outer graph is updated. R carries the update into Sub, and the end that Sub
        // reaches moves the outer graph on within the same call.
        graph->Update();
        EXPECT_EQ(CurrentName(*graph), c.ends);
        EXPECT_EQ(NewestValue(), c.error);
        // Leaving the recursive state stopped the sub-graph.
        EXPECT_EQ(sub->GetCurrentState(), nullptr);
    }
}

// Entering R again starts Sub from its start state instead of resuming it: Sub is moved on to Two,
// G goes from R to Other and back, and Sub is at One again. The sub pointer is fetched once and
// used throughout, so the test also relies on R keeping the same graph object while it is not
// current.
TEST_F(RecursiveStateTest, SubGraphRestartsOnEveryEntry)
{
    RefPointer<MessengerStateGraph> graph
        = MakeGraph(u"[G]\nClass = StateGraph\nStartState = R\nState = Other\nAction = R, 0, Other\n"
                    u"Action = Other, 0, R\n[Other]\nClass = State\n"
                    u"[R]\nClass = RecursiveState\nGraph = Sub\n"
                    u"[Sub]\nClass = StateGraph\nStartState = One\nState = Two\nAction = One, 0, Two\n"
                    u"[One]\nClass = ProbeState\n[Two]\nClass = ProbeState\n");
    ASSERT_TRUE(graph);
    MessengerStateGraph* sub = dynamic_cast<MessengerRecursiveState*>(graph->Find(u"R"))->GetSubGraph();
    ASSERT_TRUE(graph->Start());
    // This is Sub's own action from One to Two. Two is not an end state, so G stays in R.
    sub->GetCurrentState()->Trigger(256);
    graph->Update();
    EXPECT_EQ(CurrentName(*sub), "Two");
    // The current state of G is R, so this takes G's action from R to Other, whatever state Sub is
    // in.
    graph->GetCurrentState()->Trigger(256);
    graph->Update();
    EXPECT_EQ(CurrentName(*graph), "Other");
    graph->GetCurrentState()->Trigger(256);
    graph->Update();
    EXPECT_EQ(CurrentName(*graph), "R");
    EXPECT_EQ(CurrentName(*sub), "One");
}

// A RecursiveState with unusable keys is not built, and the graph around it fails with it, so
// MakeGraph gives nothing back.
TEST_F(RecursiveStateTest, BadGraphOrAutoProgressRefusesTheState)
{
    // Ask and Middle exist in Sub but are not end states, while Nobody does not exist there at
    // all; the two mistakes have different errors. Loop holds Back, whose Graph = G closes the
    // ring G, R, Loop, Back, G.
    const char16_t* sub = u"[Sub]\nClass = StateGraph\nStartState = Ask\nState = Middle\nEndState = Done\n"
                          u"[Ask]\nClass = State\n[Middle]\nClass = State\n[Done]\nClass = State\n"
                          u"[NotAGraph]\nClass = State\n"
                          u"[Loop]\nClass = StateGraph\nStartState = Back\n[Back]\nClass = RecursiveState\nGraph = G\n";
    struct Case {
        const char16_t* keys;
        uint32_t error;
    };
    const Case cases[] = {
        { u"Graph = Sub\nAutoProgress = Middle, 0\n", kStateErrorAutoProgressNotEnd },
        { u"Graph = Sub\nAutoProgress = Ask, 0\n", kStateErrorAutoProgressNotEnd },
        { u"Graph = Sub\nAutoProgress = Nobody, 0\n", kStateErrorAutoProgressState },
        { u"Graph = Sub\nAutoProgress = Done, 0\nAutoProgress = Done, 1\n", kStateErrorAutoProgressDuplicate },
        { u"AutoProgress = Done, 0\n", kStateErrorAutoProgressWithoutGraph },
        { u"Graph = \"\"\n", kStateErrorSubGraphName },
        { u"Graph = NotAGraph\n", kStateErrorSubGraphCreate },
        { u"Graph = Missing\n", kStateErrorSubGraphCreate },
        // Graphs that hold the state naming them, directly or through another.
        { u"Graph = G\n", kStateErrorSubGraphCycle },
        { u"Graph = Loop\n", kStateErrorSubGraphCycle },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.keys).ToUtf8());
        ClearErrors();
        // The case's keys have to follow the [R] section directly, because keys belong to the
        // section above them; sub then opens sections of its own.
        String text = String(u"[G]\nClass = StateGraph\nStartState = R\n[R]\nClass = RecursiveState\n") + c.keys + sub;
        EXPECT_FALSE(MakeGraph(text.Text()));
        // The specific error need not be the newest, since the failure is reported again further
        // out, so the whole list is searched. The low 16 bits of a code are what is compared with
        // the constant.
        bool seen = false;
        for (const ErrorTree* e = CurrentErrorRoot().Newest(); e; e = e->Next())
            seen = seen || uint32_t(e->Code() & 0xFFFF) == c.error;
        EXPECT_TRUE(seen) << "newest: " << NewestError();
    }
}

// Progress(2) triggers 258, which is the script's action 2, and a bare Progress counts as 0.
// Progress(7) triggers 263, which Menu does not declare, so the graph ends. For an unknown name
// SendText still returns true, but the graph stays where it is.
TEST_F(NavigationStateTest, ProgressTriggersItsNumberPlus256)
{
    const char16_t* script = u"[G]\nClass = NavigationStateGraph\nStartState = Menu\nState = Zero\nState = Two\n"
                             u"Action = Menu, 0, Zero\nAction = Menu, 2, Two\n"
                             u"[Menu]\nClass = NavigationState\n[Zero]\nClass = State\n[Two]\nClass = State\n";
    struct Case {
        const char16_t* message;
        const char* reaches;
    };
    const Case cases[] = {
        { u"Progress", "Zero" },
        { u"Progress(2)", "Two" },
        { u"Progress(7)", "<built-in end>" },
        // Action names are matched exactly.
        { u"progress", "Menu" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.message).ToUtf8());
        RefPointer<MessengerStateGraph> graph = MakeGraph(script);
        ASSERT_TRUE(graph);
        ASSERT_TRUE(graph->Start());
        EXPECT_TRUE(graph->SendText(c.message, u"Menu"));
        graph->Update();
        EXPECT_EQ(CurrentName(*graph), c.reaches);
    }
}

TEST_F(NavigationStateTest, OpeningAndClosingActionsRunInKeyOrder)
{
    // @Log(T) is replaced by the variable's value when the action runs, not when the script is
    // read: Order can only become "opened" if the first OpenAction has already written Log. &1
    // stands for the message's first argument, which is now in Next(now).
    RefPointer<MessengerStateGraph> graph
        = MakeGraph(u"[G]\nClass = NavigationStateGraph\nStartState = A\nState = B\nAction = A, 0, B\n"
                    u"[A]\nClass = NavigationState\nOpenAction = SetVar(Log(T), opened)\n"
                    u"OpenAction = SetVar(Order(T), @Log(T))\n"
                    u"CloseAction = SetVar(Log(T), closed)\n"
                    u"OnMessage = Next, SetVar(Seen(T), &1), Progress\n"
                    u"[B]\nClass = NavigationState\nOpenAction = SetVar(B(T), @Log(T))\n");
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->Start());
    // Start alone ran A's opening actions; no Update was needed.
    EXPECT_EQ(Var(context, u"Log"), String(u"opened"));
    EXPECT_EQ(Var(context, u"Order"), String(u"opened"));
    // The message table reacts, and its Progress moves the graph on.
    EXPECT_TRUE(graph->SendText(u"Next(now)", u"A")) << NewestError();
    // The variable is set before SendText returns, whereas the move to B waits for Update.
    EXPECT_EQ(Var(context, u"Seen"), String(u"now"));
    graph->Update();
    EXPECT_EQ(CurrentName(*graph), "B");
    // A's closing action ran before B's opening one.
    EXPECT_EQ(Var(context, u"B"), String(u"closed"));
}

// Start opens A, whose Progress leaves a move pending, so A is still current afterwards. The
// single Update then goes through B and C, each of which asks for the next move while opening, and
// settles in D, which asks for none.
TEST_F(NavigationStateTest, ChainOfOpeningProgressSettlesInOneUpdate)
{
    RefPointer<MessengerStateGraph> graph
        = MakeGraph(u"[G]\nClass = NavigationStateGraph\nStartState = A\nState = B\nState = C\nEndState = D\n"
                    u"Action = A, 0, B\nAction = B, 0, C\nAction = C, 0, D\n"
                    u"[A]\nClass = NavigationState\nOpenAction = Progress\n"
                    u"[B]\nClass = NavigationState\nOpenAction = Progress\n"
                    u"[C]\nClass = NavigationState\nOpenAction = Progress\n[D]\nClass = State\n");
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->Start());
    EXPECT_EQ(CurrentName(*graph), "A");
    graph->Update();
    EXPECT_EQ(CurrentName(*graph), "D");
    EXPECT_EQ(graph->CurrentEndState(), graph->GetCurrentState());
}

// A opens with Progress, so the one Update always tries to enter B, whose keys come from the case.
// The closing case gives B a Progress as well, as B would otherwise never be left and its closing
// actions never run.
TEST_F(NavigationStateTest, FailingActionsSendTheGraphToItsBuiltInEnd)
{
    // An empty key makes SetVar fail.
    struct Case {
        const char16_t* b;
        const char* reaches;
        uint32_t error;
        const char16_t* after; // whether the actions after the failure ran
    };
    const Case cases[] = {
        // The opening stops at its failure.
        { u"OpenAction = SetVar(Before(T), x)\nOpenAction = SetVar((T), x)\nOpenAction = SetVar(After(T), x)\n",
            "<built-in end>", kStateErrorOpenAction, u"" },
        { u"Control = Button\n", "<built-in end>", kStateErrorNoViewport, u"" },
        // The closing goes on past it, and the state is still left.
        { u"CloseAction = SetVar((T), x)\nCloseAction = SetVar(After(T), x)\nOpenAction = Progress\n", "<built-in end>",
            kStateErrorCloseAction, u"x" },
        { u"OpenAction = Progress\n", "C", 0, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.b).ToUtf8());
        ClearErrors();
        // The variables belong to the fixture's context, not to the graph. Without this, the x
        // that the closing case leaves in After would fail the last case.
        context.varConfig.Clear();
        // [B] comes last so that the keys appended from the case land in its section.
        String text = String(u"[G]\nClass = NavigationStateGraph\nStartState = A\nState = B\nState = C\n"
                             u"Action = A, 0, B\nAction = B, 0, C\n[A]\nClass = NavigationState\n"
                             u"OpenAction = Progress\n[C]\nClass = State\n[B]\nClass = NavigationState\n")
            + c.b;
        RefPointer<MessengerStateGraph> graph = MakeGraph(text.Text());
        ASSERT_TRUE(graph);
        ASSERT_TRUE(graph->Start());
        graph->Update();
        EXPECT_EQ(CurrentName(*graph), c.reaches);
        // A case with error 0 counts as seen from the start; it does not check that no error was
        // recorded.
        bool seen = c.error == 0;
        for (const ErrorTree* e = CurrentErrorRoot().Newest(); e; e = e->Next())
            seen = seen || uint32_t(e->Code() & 0xFFFF) == c.error;
        EXPECT_TRUE(seen) << "newest: " << NewestError();
        EXPECT_EQ(Var(context, u"After"), String(c.after));
        auto* b = dynamic_cast<NavigationState*>(graph->Find(u"B"));
        // By now B has failed to open or has been left, and in either case it must hold no
        // controls.
        EXPECT_TRUE(b->Controls().empty());
    }
}
