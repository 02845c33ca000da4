#pragma once

#include "messenger/Messenger.h"
#include "states/State.h"

namespace KOLVO {

class MessengerStateGraph;

// A scripted state (script class "State"): a messenger that is a state of
// the nearest scripted graph around its parent, from which it takes its id.
// Owned by its graph (which holds a reference and is its messenger parent);
// it borrows the graph.
class MessengerState : public Messenger, public State {
public:
    MessengerState(const String& name, Messenger* parent, Script* script);

    // The messenger's initialization; a state without a graph is refused.
    bool Init() override;
    bool Initialize() override;
    String Describe() const override;

    MessengerStateGraph* GetStateGraph() const { return m_stateGraph; }

private:
    MessengerStateGraph* m_stateGraph;
};

} // namespace KOLVO
