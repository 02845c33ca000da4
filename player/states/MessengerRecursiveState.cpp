/*
 * Runs a state graph inside a single state and turns the end state it reaches into an action of
 * this state. Init reads the section: Graph names the graph to make, and each AutoProgress key
 * maps one of its end states to a script action. Enter starts the graph, Update advances it and
 * looks up the end state it rests in, and Leave stops it. Without a graph the state just triggers
 * kEndAction when updated.
 */
#include "states/MessengerRecursiveState.h"

#include "app/MessengerDiagnosis.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/ScriptKeyEnumerators.h"
#include "states/MessengerStateGraph.h"
#include "states/StateErrors.h"

namespace KOLVO {

namespace {

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

} // namespace

MessengerRecursiveState::MessengerRecursiveState(const String& name, Messenger* parent, Script* script)
    : MessengerState(name, parent, script)
{
}

// The graph may be held elsewhere and outlive this state, so its link back is cut first.
MessengerRecursiveState::~MessengerRecursiveState()
{
    if (m_subGraph)
        m_subGraph->ClearOwnerState();
}

bool MessengerRecursiveState::Init()
{
    if (!MessengerState::Init())
        return false;
    if (!ReadScript()) {
        ReportStateError(kStateErrorRecursiveInit, Describe() + u" cannot be made");
        return false;
    }
    return true;
}

bool MessengerRecursiveState::ReadScript()
{
    Script* script = GetScript();
    if (!script)
        return true;
    const String& section = GetSectionName();
    BasicArray<Fragment>* graphKey = nullptr;
    if (script->GetKey(section, String(u"Graph"), graphKey)) {
        String name = graphKey->empty() ? String() : graphKey->front().TextString();
        if (name.IsEmpty()) {
            ReportStateError(kStateErrorSubGraphName, Describe() + u" has an empty Graph");
            return false;
        }
        // A graph among this state's own would make states for ever.
        for (Messenger* above = GetParent(); above; above = above->GetParent())
            if (dynamic_cast<MessengerStateGraph*>(above) && above->GetName().CompareNoCase(name) == 0) {
                // Case is ignored in this match: inside a graph named "Main", a Graph of "main" is
                // refused too.
                ReportStateError(
                    kStateErrorSubGraphCycle, Describe() + u" names the Graph " + Quoted(name) + u", which holds it");
                return false;
            }
        RefPointer<Messenger> made = CreateMessenger(name, this, script);
        // The cast gives null both when nothing was made and when the messenger is of another
        // class; made tells the two apart for the message.
        auto* graph = dynamic_cast<MessengerStateGraph*>(made.Get());
        if (!graph) {
            String reason = made
                ? String(u"its Class ") + Quoted(SectionClassName(name, script)) + u" is no state graph"
                : UnmadeMessengerReason(name, script);
            ReportStateError(
                kStateErrorSubGraphCreate, Describe() + u" cannot make its Graph " + Quoted(name) + u": " + reason);
            return false;
        }
        m_subGraph = graph;
    }

    ScriptKeyFragmentStreamEnumerator keys;
    script->EnumerateKeys(section, String(u"AutoProgress"), keys);
    // With no sub-graph there are no end states to map.
    if (!keys.streams.empty() && !m_subGraph) {
        ReportStateError(kStateErrorAutoProgressWithoutGraph, Describe() + u" has AutoProgress but no Graph");
        return false;
    }
    for (FragmentStream& stream : keys.streams) {
        String name;
        uint32_t number = 0;
        stream.ReadString(name).ReadUnsigned(number);
        MessengerState* end = m_subGraph->FindStateByName(name);
        if (!end) {
            ReportStateError(kStateErrorAutoProgressState,
                Describe() + u": AutoProgress names " + Quoted(name) + u", which is no state of its Graph");
            return false;
        }
        // The script's number is shifted into the range of script actions here, so Update can hand
        // it to Trigger unchanged: 2 is stored as 2 + kScriptActionOffset.
        AutoProgressRecord record { end->GetId(), number + kScriptActionOffset };
        if (m_autoProgress.count(record)) {
            ReportStateError(
                kStateErrorAutoProgressDuplicate, Describe() + u": AutoProgress maps " + Quoted(name) + u" twice");
            return false;
        }
        // The name is known to be a state by now; one of another kind is refused because Update
        // consults the map only for end states.
        if (!m_subGraph->IsStateOfKind(name, StateKind::End)) {
            ReportStateError(kStateErrorAutoProgressNotEnd,
                Describe() + u": AutoProgress names " + Quoted(name) + u", which is no end state of its Graph");
            return false;
        }
        m_autoProgress.insert(record);
    }
    return true;
}

bool MessengerRecursiveState::Enter()
{
    if (!m_subGraph)
        return true;
    if (!m_subGraph->Start()) {
        ReportStateError(kStateErrorSubGraphStart, Describe() + u" cannot start its Graph");
        return false;
    }
    return true;
}

bool MessengerRecursiveState::IsQuiet()
{
    // A graph resting in an end state makes this one move on.
    return m_subGraph && m_subGraph->IsQuiet() && !m_subGraph->CurrentEndState();
}

// The graph advances before its end state is read, so an end reached in this call is acted on at
// once.
void MessengerRecursiveState::Update()
{
    if (!m_subGraph) {
        Trigger(kEndAction);
        return;
    }
    m_subGraph->Update();
    State* end = m_subGraph->CurrentEndState();
    if (!end)
        return;
    // The built-in end state needs no AutoProgress key, and it is tested before the map is
    // consulted.
    if (end->GetId() == kBuiltInEndStateId) {
        Trigger(kEndAction);
        return;
    }
    // The 0 is a filler: the lookup relies on records being compared by state id, with the number
    // left out.
    auto found = m_autoProgress.find(AutoProgressRecord { end->GetId(), 0 });
    if (found != m_autoProgress.end()) {
        Trigger(found->number);
        return;
    }
    ReportStateError(kStateErrorUnmappedEndState,
        Describe() + u": its Graph ended in " + end->Describe() + u", which AutoProgress does not map");
    // The action is triggered even after the error, so that the state does not stay on a graph
    // that has already ended.
    Trigger(kEndAction);
}

bool MessengerRecursiveState::Leave()
{
    if (!m_subGraph)
        return true;
    // A graph that does not stop makes Leave fail; with no graph there is nothing to stop and
    // leaving succeeds.
    if (!m_subGraph->Stop()) {
        ReportStateError(kStateErrorSubGraphStop, Describe() + u" cannot stop its Graph");
        return false;
    }
    return true;
}

} // namespace KOLVO
