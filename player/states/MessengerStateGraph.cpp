/*
 * Builds a state graph from a script section and keeps its names, numbers and kinds consistent.
 * Init runs the messenger's part and then StateGraph::Initialize, which adds the built-in end
 * state and calls Build. Build reads the state keys first, then the AutoAction keys and last the
 * Action keys, since actions name states that must already exist. The scripted states are child
 * messengers, found by name among the children and checked by id against the graph. Script numbers
 * are raised by 256 on the way in and lowered again for error texts.
 */
#include "states/MessengerStateGraph.h"

#include "app/MessengerDiagnosis.h"
#include "app/ScriptFileName.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/ScriptKeyEnumerators.h"
#include "states/MessengerRecursiveState.h"
#include "states/MessengerState.h"
#include "states/StateErrors.h"

namespace KOLVO {

namespace {

// The recursive state around the new graph, or null for a graph that runs in none; it becomes the
// base graph's owner state.
State* OwnerStateOf(Messenger* parent)
{
    if (!parent)
        return nullptr;
    auto* recursive = dynamic_cast<MessengerRecursiveState*>(parent);
    if (!recursive)
        recursive = FindNearest<MessengerRecursiveState>(*parent);
    return recursive;
}

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

String Numbered(const char16_t* text, int64_t number)
{
    String out(text);
    // AppendUInt64 takes no sign, so it is written by hand: -4 becomes '-' and then 4.
    if (number < 0) {
        out.Append(u'-');
        number = -number;
    }
    out.AppendUInt64(uint64_t(number));
    return out;
}

} // namespace

MessengerStateGraphScriptStatesEnumerator::MessengerStateGraphScriptStatesEnumerator()
{
    records.reserve(100);
}

bool StateKindOfKey(const String& keyName, StateKind& kind)
{
    if (keyName.EqualsNoCase(String(u"StartState")))
        kind = StateKind::Start;
    else if (keyName.EqualsNoCase(String(u"EndState")))
        kind = StateKind::End;
    else if (keyName.EqualsNoCase(String(u"State")))
        kind = StateKind::Ordinary;
    else
        return false;
    return true;
}

bool MessengerStateGraphScriptStatesEnumerator::Key(
    const Script::Key& key, const String&, BasicArray<Fragment>& fragments)
{
    StateKind kind;
    if (!StateKindOfKey(key.name, kind))
        return true;
    if (fragments.empty()) {
        failed = true;
        failedKey = key.name;
        return false;
    }
    // Only the first fragment counts as the state's name; any that follow are ignored.
    records.push_back({ fragments.front().TextString(), kind });
    return true;
}

MessengerStateGraph::MessengerStateGraph(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
    , StateGraph(OwnerStateOf(parent))
{
}

bool MessengerStateGraph::Init()
{
    return Messenger::Init() && StateGraph::Initialize();
}

String MessengerStateGraph::Where() const
{
    return Quoted(ScriptFileName(GetScript())) + u" section " + Quoted(GetSectionName());
}

MessengerState* MessengerStateGraph::FindStateByName(const String& name)
{
    auto found = Children().find(name);
    if (found == Children().end())
        return nullptr;
    auto* state = dynamic_cast<MessengerState*>(found->second);
    // A child can be a messenger of another class, or a state that never joined or was removed;
    // the id lookup must give back this very object.
    if (!state || FindState(state->GetId()) != state)
        return nullptr;
    return state;
}

uint32_t MessengerStateGraph::FindStateIdByName(const String& name)
{
    MessengerState* state = FindStateByName(name);
    return state ? state->GetId() : 0;
}

bool MessengerStateGraph::IsStateOfKind(const String& name, StateKind kind)
{
    MessengerState* state = FindStateByName(name);
    if (!state)
        return false;
    // AddState files a state under one kind, so at most one of these two is true. The built-in end
    // state is no child messenger and is never found here by name.
    bool isStart = GetStartState() == state;
    bool isEnd = EndStates().count(state->GetId()) > 0;
    switch (kind) {
    case StateKind::Ordinary:
        return !isStart && !isEnd;
    case StateKind::Start:
        return isStart;
    case StateKind::End:
        return isEnd;
    }
    return false;
}

bool MessengerStateGraph::AddStateByName(const String& name, StateKind kind)
{
    // With this graph as parent, the new state's constructor finds the graph and takes the next
    // id. The local reference holds the state until AddState has stored its own.
    RefPointer<Messenger> made = CreateMessenger(name, this, GetScript());
    if (!made) {
        ReportStateError(kStateErrorStateCreate,
            String(u"The state ") + Quoted(name) + u" of " + Where() + u" cannot be made: "
                + UnmadeMessengerReason(name, GetScript()));
        return false;
    }
    auto* state = dynamic_cast<MessengerState*>(made.Get());
    if (!state) {
        ReportStateError(kStateErrorNotAState, Quoted(name) + u" in " + Where() + u" is not a state");
        return false;
    }
    return AddState(state, kind);
}

bool MessengerStateGraph::AddState(State* state, StateKind kind)
{
    // The base files the state first, because AddAction accepts only states already in the graph.
    // While Build reads the state keys the list of automatic actions is still empty, so the loop
    // below serves states added afterwards.
    if (!StateGraph::AddState(state, kind))
        return false;
    for (const AutoActionRecord& record : m_autoActions) {
        // An automatic action never leads a state to itself.
        if (record.state->GetId() == state->GetId())
            continue;
        if (!AddAction(state, record.state, record.number))
            return false;
    }
    return true;
}

bool MessengerStateGraph::RemoveState(State* state)
{
    if (state) {
        for (auto record = m_autoActions.begin(); record != m_autoActions.end(); ++record) {
            if (record->state->GetId() == state->GetId()) {
                m_autoActions.erase(record);
                break;
            }
        }
    }
    return StateGraph::RemoveState(state);
}

bool MessengerStateGraph::AddAutoAction(uint32_t number, const String& name)
{
    // Records compare by number alone, so a probe with an empty name and no state is enough.
    if (m_autoActions.count(AutoActionRecord { number, String(), nullptr })) {
        ReportStateError(kStateErrorDuplicateAutoAction,
            Numbered(u"AutoAction ", int64_t(number) - kScriptActionOffset) + u" is declared twice in " + Where());
        return false;
    }
    MessengerState* target = FindStateByName(name);
    if (!target) {
        ReportStateError(kStateErrorAutoActionTarget,
            String(u"AutoAction names ") + Quoted(name) + u", which is no state of " + Where());
        return false;
    }
    m_autoActions.insert(AutoActionRecord { number, name, target });
    // States already in the graph get the action here, and AddState gives it to later ones. With
    // AutoAction 3 to a state Menu, each other state gets action 259 to Menu.
    for (const RefPointer<State>& state : States()) {
        if (state->GetId() == target->GetId())
            continue;
        if (!AddAction(state.Get(), target, number)) {
            ReportStateError(kStateErrorAutoActionAdd,
                Numbered(u"AutoAction ", int64_t(number) - kScriptActionOffset) + u" to " + Quoted(name)
                    + u" clashes with an action of " + state->Describe() + u" in " + Where());
            return false;
        }
    }
    return true;
}

bool MessengerStateGraph::AddActionByName(const String& fromName, uint32_t number, const String& toName)
{
    MessengerState* from = FindStateByName(fromName);
    if (!from) {
        ReportStateError(
            kStateErrorActionSource, String(u"Action from ") + Quoted(fromName) + u", which is no state of " + Where());
        return false;
    }
    MessengerState* to = FindStateByName(toName);
    if (!to) {
        ReportStateError(
            kStateErrorActionTarget, String(u"Action to ") + Quoted(toName) + u", which is no state of " + Where());
        return false;
    }
    // Both ends are known to be in the graph, so what is left to fail is a pair of source and
    // number already taken. An AutoAction takes it too: after AutoAction 3, an Action with number
    // 3 is refused from every state but the automatic target.
    if (!AddAction(from, to, number)) {
        ReportStateError(kStateErrorActionAdd,
            String(u"Action ") + Quoted(fromName) + Numbered(u", ", int64_t(number) - kScriptActionOffset)
                + u" is declared twice in " + Where());
        return false;
    }
    return true;
}

bool MessengerStateGraph::Build()
{
    Script* script = GetScript();
    // A graph without a script keeps only its built-in end state and still counts as built.
    if (!script)
        return true;
    const String& section = GetSectionName();

    MessengerStateGraphScriptStatesEnumerator states;
    script->EnumerateKeys(section, states);
    // A state key without a value leaves the graph without its states; it
    // is refused here rather than as a graph that cannot start.
    if (states.failed) {
        ReportStateError(kStateErrorStateList,
            String(u"The key ") + Quoted(states.failedKey) + u" of " + Where() + u" has no value");
        return false;
    }
    for (const auto& record : states.records) {
        if (!AddStateByName(record.name, record.kind)) {
            ReportStateError(kStateErrorStateCreate, Where() + u" cannot add its state " + Quoted(record.name));
            return false;
        }
    }
    // This also catches a section that lists no states at all.
    if (!GetStartState()) {
        ReportStateError(kStateErrorStartStateMissing, Where() + u" has no StartState");
        return false;
    }

    ScriptKeyFragmentStreamEnumerator autoActions;
    script->EnumerateKeys(section, String(u"AutoAction"), autoActions);
    for (FragmentStream& stream : autoActions.streams) {
        int32_t number = 0;
        String name;
        stream.ReadInt(number).ReadString(name);
        // The sign is tested before the cast: -255 would otherwise wrap to 1 once 256 is added,
        // which is the number of the built-in end action.
        if (number < 0) {
            ReportStateError(kStateErrorNegativeNumber,
                Numbered(u"AutoAction has the negative number ", number) + u" in " + Where());
            return false;
        }
        if (!AddAutoAction(uint32_t(number) + kScriptActionOffset, name))
            return false;
    }

    ScriptKeyFragmentStreamEnumerator actions;
    script->EnumerateKeys(section, String(u"Action"), actions);
    for (FragmentStream& stream : actions.streams) {
        String from, to;
        int32_t number = 0;
        // The key's order is source state, number, target state, unlike AutoAction, which has the
        // number first and no source.
        stream.ReadString(from).ReadInt(number).ReadString(to);
        if (number < 0) {
            ReportStateError(
                kStateErrorNegativeNumber, Numbered(u"Action has the negative number ", number) + u" in " + Where());
            return false;
        }
        if (!AddActionByName(from, uint32_t(number) + kScriptActionOffset, to))
            return false;
    }
    return true;
}

bool MessengerStateGraph::StartGraph()
{
    return Start();
}

void MessengerStateGraph::UpdateGraph()
{
    Update();
}

bool MessengerStateGraph::RestsInEndState(uint32_t& id)
{
    State* end = CurrentEndState();
    // The id is written only when the current state is an end state; otherwise the caller's value
    // is left alone.
    if (!end)
        return false;
    id = end->GetId();
    return true;
}

} // namespace KOLVO
