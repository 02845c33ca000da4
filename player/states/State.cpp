/*
 * Gives a plain state its defaults: each step succeeds and does nothing, and a trigger goes to the
 * graph the state is linked to.
 */
#include "states/State.h"

#include "states/StateGraph.h"

namespace KOLVO {

State::State(uint32_t id, StateGraph* graph)
    : m_id(id)
    , m_graph(graph)
{
}

bool State::Initialize()
{
    return true;
}

bool State::Enter()
{
    return true;
}

void State::Update()
{
}

bool State::IsQuiet()
{
    return true;
}

bool State::Leave()
{
    return true;
}

void State::Trigger(uint32_t number)
{
    if (m_graph)
        m_graph->Trigger(this, number);
}

void State::Detach()
{
    // With no graph, Trigger does nothing.
    m_graph = nullptr;
}

String State::Describe() const
{
    String text(u"state ");
    text.AppendUInt64(m_id);
    return text;
}

} // namespace KOLVO
