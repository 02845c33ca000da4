/*
 * Runs a set of states joined by numbered actions, with at most one state current. Initialize adds
 * the built-in end state and then calls Build; Start enters the start state, and each Update
 * updates the current state and carries out pending transitions. Trigger only records an action,
 * which Update then follows by leaving the current state and entering the target. A state that
 * cannot be left or entered during a transition sends the graph to the built-in end state. States
 * are held by reference, while actions are owned outright and are deleted before the states they
 * join.
 */
#include "states/StateGraph.h"

#include "states/StateErrors.h"

#include "core/Trace.h"

namespace KOLVO {

namespace {

String Numbered(const char16_t* text, uint32_t number)
{
    String out(text);
    out.AppendUInt64(number);
    return out;
}

// The state as a trace line names it; the built-in end state has no
// section to name.
String TraceName(const StateGraph& graph, State& state)
{
    return &state == graph.GetBuiltInEndState() ? String(u"the built-in end state") : state.Describe();
}

} // namespace

bool StateGraph::EnterState(State& state)
{
    if (Tracing())
        Trace(String(u"Enter ") + TraceName(*this, state));
    return state.Enter();
}

bool StateGraph::LeaveState(State& state)
{
    if (Tracing())
        Trace(String(u"Leave ") + TraceName(*this, state));
    return state.Leave();
}

StateGraph::StateGraph(State* ownerState)
    : m_ownerState(ownerState)
{
}

StateGraph::~StateGraph()
{
    m_pendingAction = nullptr;
    m_currentState = nullptr;
    for (Action* action : m_actions)
        delete action;
    m_actions.clear();
    // Each state is detached before the graph's reference to it goes.
    while (!m_states.empty()) {
        RefPointer<State> state = *m_states.begin();
        m_states.erase(m_states.begin());
        // Others may still hold the state, so its link is cleared; the local reference keeps it
        // alive for this call after the set let go.
        state->Detach();
    }
    m_endStates.clear();
    m_startState = nullptr;
    m_builtInEndState = nullptr;
}

void StateGraph::SetOwnerState(State* state)
{
    m_ownerState = state;
}

void StateGraph::ClearOwnerState()
{
    m_ownerState = nullptr;
}

bool StateGraph::Initialize()
{
    RefPointer<State> endState(new State(kBuiltInEndStateId, this));
    if (!endState->Initialize()) {
        ReportStateError(kStateErrorEndStateInitialize, String(u"The built-in end state does not initialize"));
        return false;
    }
    // m_builtInEndState is still null here, so AddState gives this state no end action to itself.
    // It must be set before Build, so that states added there get theirs.
    if (!AddState(endState.Get(), StateKind::End)) {
        ReportStateError(kStateErrorEndStateAdd, String(u"The built-in end state cannot join its graph"));
        return false;
    }
    m_builtInEndState = endState;
    if (!Build()) {
        ReportStateError(kStateErrorBuild, String(u"The state graph does not build"));
        return false;
    }
    return true;
}

bool StateGraph::Build()
{
    return true;
}

State* StateGraph::FindState(uint32_t id) const
{
    auto found = m_states.find(id);
    return found == m_states.end() ? nullptr : found->Get();
}

Action* StateGraph::FindAction(uint32_t fromId, uint32_t number) const
{
    auto found = m_actions.find(ActionSort::Key(fromId, number));
    return found == m_actions.end() ? nullptr : *found;
}

bool StateGraph::AddState(State* state, StateKind kind)
{
    if (!state)
        return false;
    if (kind == StateKind::Start && m_startState) {
        ReportStateError(kStateErrorSecondStartState,
            String(u"A graph has one start state: ") + state->Describe() + u" comes after " + m_startState->Describe());
        return false;
    }
    if (FindState(state->GetId())) {
        ReportStateError(kStateErrorDuplicateId, state->Describe() + u" is already in the graph");
        return false;
    }
    RefPointer<State> held(state);
    m_states.insert(held);
    // The state must be in the set before AddAction, which looks up both ends by id; if the action
    // is refused, the state is taken out again.
    if (m_builtInEndState && !AddAction(state, m_builtInEndState.Get(), kEndAction)) {
        m_states.erase(held);
        ReportStateError(kStateErrorEndAction, state->Describe() + u" cannot receive its end action");
        return false;
    }
    if (kind == StateKind::Start)
        m_startState = held;
    else if (kind == StateKind::End)
        m_endStates.insert(held);
    return true;
}

bool StateGraph::RemoveState(State* state)
{
    if (!state || !FindState(state->GetId())) {
        ReportStateError(
            kStateErrorNotInGraph, (state ? state->Describe() : String(u"A missing state")) + u" is not in the graph");
        return false;
    }
    RefPointer<State> held(FindState(state->GetId()));
    uint32_t id = held->GetId();
    bool again = true;
    // RemoveAction erases from the set being walked, which would break the iterator, so the walk
    // starts over after each removal until no action touches the state.
    while (again) {
        again = false;
        for (Action* action : m_actions) {
            if (action->from->GetId() == id || action->to->GetId() == id) {
                RemoveAction(action->from, action->to, action->number);
                again = true;
                break;
            }
        }
    }
    held->Detach();
    if (m_startState && m_startState->GetId() == id)
        m_startState = nullptr;
    if (auto end = m_endStates.find(id); end != m_endStates.end())
        m_endStates.erase(end);
    m_states.erase(m_states.find(id));
    return true;
}

bool StateGraph::AddAction(State* from, State* to, uint32_t number)
{
    State* source = from ? FindState(from->GetId()) : nullptr;
    if (!source) {
        ReportStateError(
            kStateErrorSourceNotInGraph, Numbered(u"The source of action ", number) + u" is not in the graph");
        return false;
    }
    State* target = to ? FindState(to->GetId()) : nullptr;
    if (!target) {
        ReportStateError(kStateErrorTargetNotInGraph,
            Numbered(u"The target of action ", number) + u" from " + source->Describe() + u" is not in the graph");
        return false;
    }
    // A source and number pair leads to one target: action 259 may leave two different states, but
    // not the same state twice.
    if (FindAction(source->GetId(), number)) {
        ReportStateError(
            kStateErrorDuplicateAction, Numbered(u"Action ", number) + u" from " + source->Describe() + u" exists");
        return false;
    }
    m_actions.insert(new Action(source, target, number));
    return true;
}

bool StateGraph::RemoveAction(State* from, State* to, uint32_t number)
{
    Action* action = from ? FindAction(from->GetId(), number) : nullptr;
    if (!action) {
        ReportStateError(kStateErrorNoSuchAction,
            Numbered(u"There is no action ", number) + u" from " + (from ? from->Describe() : String(u"nowhere")));
        return false;
    }
    m_actions.erase(action);
    // A removed action must not stay pending: it would dangle.
    ClearPendingIf(action);
    delete action;
    return true;
}

void StateGraph::ClearPendingIf(const Action* action)
{
    if (m_pendingAction == action)
        m_pendingAction = nullptr;
}

void StateGraph::Trigger(State* fromState, uint32_t number)
{
    if (!fromState) {
        m_pendingAction = nullptr;
        return;
    }
    // An unknown number becomes the end action, so action 300 from a state without it leads to the
    // built-in end state. A state with neither, such as the built-in one, clears the pending
    // action. The last call before Update acts on it wins.
    Action* action = FindAction(fromState->GetId(), number);
    if (!action)
        action = FindAction(fromState->GetId(), kEndAction);
    m_pendingAction = action;
}

bool StateGraph::Start()
{
    if (!m_startState) {
        ReportStateError(kStateErrorNoStartState, String(u"The state graph has no start state"));
        return false;
    }
    RefPointer<State> start = m_startState;
    // The state becomes current only after a successful entry. An action it triggers while
    // entering waits for the next Update.
    if (!EnterState(*start)) {
        ReportStateError(kStateErrorStartEnter, String(u"The start state cannot be entered: ") + start->Describe());
        return false;
    }
    m_currentState = start;
    return true;
}

void StateGraph::Update()
{
    if (RefPointer<State> current = m_currentState)
        current->Update();
    uint32_t transitions = 0;
    while (m_pendingAction) {
        // Read before leaving, because Leave may replace the pending action or remove it.
        RefPointer<State> target = m_pendingAction->to;
        // Every pass counts, also one that follows a normal action. The transition that reaches
        // the limit is still carried out; the next one is cut off here.
        if (++transitions > kMaxTransitionsPerUpdate) {
            ReportStateError(kStateErrorRunaway,
                String(u"States keep triggering each other on entry; the graph ends at ") + target->Describe());
            // The state last entered is left as any other, so that what it
            // showed goes; whatever it asks for on the way out is ignored.
            if (RefPointer<State> current = m_currentState)
                LeaveState(*current);
            m_pendingAction = nullptr;
            m_currentState = m_builtInEndState;
            EnterState(*m_builtInEndState);
            break;
        }
        if (RefPointer<State> current = m_currentState) {
            if (!LeaveState(*current)) {
                ReportStateError(kStateErrorLeave, current->Describe() + u" cannot be left");
                target = m_builtInEndState;
            }
        }
        // Cleared after Leave, so a trigger from the state being left is dropped, and before
        // Enter, so one from the new state survives and makes the loop go round.
        m_pendingAction = nullptr;
        m_currentState = target;
        if (!EnterState(*target)) {
            ReportStateError(kStateErrorEnter, target->Describe() + u" cannot be entered");
            m_currentState = m_builtInEndState;
            EnterState(*m_builtInEndState);
        }
        // A state that asked for nothing on entry gets its first Update at once; that may trigger
        // an action and continue the loop.
        if (!m_pendingAction) {
            if (RefPointer<State> current = m_currentState)
                current->Update();
        }
    }
}

bool StateGraph::IsQuiet()
{
    // A pending action is work for the next Update, even if the current state itself is idle.
    if (m_pendingAction)
        return false;
    RefPointer<State> current = m_currentState;
    return !current || current->IsQuiet();
}

bool StateGraph::Stop()
{
    if (RefPointer<State> current = m_currentState) {
        LeaveState(*current);
        m_currentState = nullptr;
    }
    // Cleared last, so that a trigger made during Leave does not outlive the stop.
    m_pendingAction = nullptr;
    return true;
}

State* StateGraph::CurrentEndState()
{
    // Null also before Start and after Stop, when no state is current.
    if (!m_currentState || !m_endStates.count(m_currentState->GetId()))
        return nullptr;
    return m_currentState.Get();
}

} // namespace KOLVO
