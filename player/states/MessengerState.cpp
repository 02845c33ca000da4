/*
 * Ties a scripted messenger to the state graph nearest its parent: the constructor finds the graph
 * and takes an id from it, and both initialization paths refuse a state that found none.
 */
#include "states/MessengerState.h"

#include "states/MessengerStateGraph.h"
#include "states/StateErrors.h"

namespace KOLVO {

namespace {

MessengerStateGraph* GraphAround(Messenger* parent)
{
    if (!parent)
        return nullptr;
    // The parent itself is tried before the search, so a graph's direct child belongs to that
    // graph.
    if (auto* graph = dynamic_cast<MessengerStateGraph*>(parent))
        return graph;
    return FindNearest<MessengerStateGraph>(*parent);
}

} // namespace

MessengerState::MessengerState(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
    , m_stateGraph(GraphAround(parent))
{
    if (m_stateGraph) {
        SetGraph(m_stateGraph);
        SetId(m_stateGraph->NextStateId());
    }
}

bool MessengerState::Init()
{
    if (!m_stateGraph) {
        ReportStateError(kStateErrorNotAState, Messenger::Describe() + u" has no state graph around it");
        return false;
    }
    return Messenger::Init();
}

bool MessengerState::Initialize()
{
    // The call is virtual, so a derived state's Init runs here.
    return Init();
}

String MessengerState::Describe() const
{
    return String(u"the state ") + Messenger::Describe();
}

} // namespace KOLVO
