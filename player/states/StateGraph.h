#pragma once

#include "core/Containers.h"
#include "core/Object.h"
#include "core/RefPointer.h"
#include "states/Action.h"
#include "states/State.h"

#include <cstdint>
#include <utility>

namespace KOLVO {

// A machine of states and numbered actions between them: a state asks for
// an action with Trigger, and the graph leaves the current state and enters
// the action's target on its next update. Owned by reference count; it holds
// a reference to each of its states, owns its actions and borrows the state
// it runs inside as a sub-graph.
class StateGraph : public virtual Object {
public:
    struct StateSort {
        using is_transparent = void;
        bool operator()(const RefPointer<State>& a, const RefPointer<State>& b) const
        {
            return a->GetId() < b->GetId();
        }
        bool operator()(const RefPointer<State>& a, uint32_t b) const { return a->GetId() < b; }
        bool operator()(uint32_t a, const RefPointer<State>& b) const { return a < b->GetId(); }
    };

    // A graph holds at most one action per source state and number; the
    // target takes no part in the order.
    struct ActionSort {
        using is_transparent = void;
        using Key = std::pair<uint32_t, uint32_t>;
        static Key KeyOf(const Action* action) { return { action->from->GetId(), action->number }; }
        bool operator()(const Action* a, const Action* b) const { return KeyOf(a) < KeyOf(b); }
        bool operator()(const Action* a, const Key& b) const { return KeyOf(a) < b; }
        bool operator()(const Key& a, const Action* b) const { return a < KeyOf(b); }
    };

    using StateSet = BasicSet<RefPointer<State>, StateSort>;
    using ActionSet = BasicSet<Action*, ActionSort>;

    explicit StateGraph(State* ownerState = nullptr);
    ~StateGraph() override;

    virtual void SetOwnerState(State* state);
    // Creates the built-in end state and builds the graph.
    virtual bool Initialize();
    // Enters the start state.
    virtual bool Start();
    // Updates the current state, then performs pending actions until none
    // is left, so chained transitions settle within one call.
    virtual void Update();
    // Whether Update would do nothing now: no transition is pending and the
    // current state is quiet.
    bool IsQuiet();
    virtual bool Stop();
    // Makes the action of that number from the state (or, failing that, its
    // end action) the pending one.
    virtual void Trigger(State* fromState, uint32_t number);
    // The current state when it is an end state, else null.
    virtual State* CurrentEndState();
    virtual bool Build();
    virtual bool AddState(State* state, StateKind kind);
    virtual bool RemoveState(State* state);
    virtual bool AddAction(State* from, State* to, uint32_t number);
    virtual bool RemoveAction(State* from, State* to, uint32_t number);
    virtual void ClearOwnerState();

    State* GetStartState() const { return m_startState.Get(); }
    State* GetCurrentState() const { return m_currentState.Get(); }
    State* GetBuiltInEndState() const { return m_builtInEndState.Get(); }
    State* GetOwnerState() const { return m_ownerState; }
    Action* GetPendingAction() const { return m_pendingAction; }
    const StateSet& States() const { return m_states; }
    const StateSet& EndStates() const { return m_endStates; }
    const ActionSet& Actions() const { return m_actions; }
    // The graph's own state of that id, or null.
    State* FindState(uint32_t id) const;
    Action* FindAction(uint32_t fromId, uint32_t number) const;

    // More transitions than this within one update can only be a loop of
    // states that trigger each other on entry; the graph gives up on it.
    static constexpr uint32_t kMaxTransitionsPerUpdate = 10000;

private:
    void ClearPendingIf(const Action* action);
    // Every entry and exit goes through these, which trace it when tracing.
    bool EnterState(State& state);
    bool LeaveState(State& state);

    RefPointer<State> m_startState;
    StateSet m_endStates;
    StateSet m_states;
    RefPointer<State> m_builtInEndState;
    RefPointer<State> m_currentState;
    ActionSet m_actions;
    Action* m_pendingAction { nullptr };
    State* m_ownerState;
};

} // namespace KOLVO
