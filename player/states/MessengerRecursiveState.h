#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "states/MessengerState.h"

#include <cstdint>

namespace KOLVO {

class MessengerStateGraph;

// A state that runs a whole sub-graph while it is current (script class
// "RecursiveState") and turns the sub-graph's end states into actions of
// its own graph. Owned by its graph; it holds the sub-graph, its child.
class MessengerRecursiveState : public MessengerState {
public:
    struct AutoProgressRecord {
        uint32_t endStateId;
        // Already offset: an action number of the enclosing graph.
        uint32_t number;
    };
    struct AutoProgressRecordLess {
        bool operator()(const AutoProgressRecord& a, const AutoProgressRecord& b) const
        {
            return a.endStateId < b.endStateId;
        }
    };

    MessengerRecursiveState(const String& name, Messenger* parent, Script* script);
    ~MessengerRecursiveState() override;

    // The state's initialization, then its "Graph" and "AutoProgress" keys.
    bool Init() override;
    bool Enter() override;
    void Update() override;
    bool IsQuiet() override;
    bool Leave() override;

    MessengerStateGraph* GetSubGraph() const { return m_subGraph.Get(); }
    const BasicSet<AutoProgressRecord, AutoProgressRecordLess>& AutoProgress() const { return m_autoProgress; }

private:
    bool ReadScript();

    RefPointer<MessengerStateGraph> m_subGraph;
    BasicSet<AutoProgressRecord, AutoProgressRecordLess> m_autoProgress;
};

} // namespace KOLVO
