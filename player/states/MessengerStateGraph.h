#pragma once

#include "app/ScrappStateGraph.h"
#include "core/Containers.h"
#include "messenger/Messenger.h"
#include "script/Script.h"
#include "states/StateGraph.h"

#include <cstdint>

namespace KOLVO {

class MessengerState;

// The kind of state a key of a graph section lists: "StartState",
// "EndState" or "State" (letter case aside); false for any other key.
bool StateKindOfKey(const String& keyName, StateKind& kind);

// Collects the state keys of a graph section in key order; a state key
// without a value stops the walk as failed.
class MessengerStateGraphScriptStatesEnumerator : public Script::KeyEnumerator {
public:
    struct Record {
        String name;
        StateKind kind;
    };

    MessengerStateGraphScriptStatesEnumerator();
    bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments) override;

    BasicArray<Record> records;
    bool failed { false };
    // The state key that had no value, when failed.
    String failedKey;
};

// A scripted state graph (script class "StateGraph"): builds its states as
// child messengers from its own section and declares their actions. Owned
// by its creator (the scripted application, or the recursive state it runs
// in); it holds its states and borrows the recursive state around it.
class MessengerStateGraph : public Messenger, public StateGraph, public ScrappStateGraph {
public:
    // One declared automatic action: from every state to the named one.
    struct AutoActionRecord {
        uint32_t number;
        String stateName;
        MessengerState* state;
    };
    struct AutoActionRecordLess {
        bool operator()(const AutoActionRecord& a, const AutoActionRecord& b) const { return a.number < b.number; }
    };

    MessengerStateGraph(const String& name, Messenger* parent, Script* script);

    // The messenger's initialization, then the graph's (which builds it).
    bool Init() override;
    // Makes the child state of that section name and adds it.
    virtual bool AddStateByName(const String& name, StateKind kind);
    // Numbers already carry the script offset.
    bool AddAutoAction(uint32_t number, const String& name);
    bool AddActionByName(const String& fromName, uint32_t number, const String& toName);
    // The id of the graph's state of that name, or 0.
    uint32_t FindStateIdByName(const String& name);
    bool IsStateOfKind(const String& name, StateKind kind);

    bool Build() override;
    // Every declared automatic action joins a state added later.
    bool AddState(State* state, StateKind kind) override;
    bool RemoveState(State* state) override;

    bool StartGraph() override;
    void UpdateGraph() override;
    bool RestsInEndState(uint32_t& id) override;
    bool IsGraphQuiet() override { return IsQuiet(); }

    // Ids of the states made for this graph: 257 for the first.
    uint32_t NextStateId() { return ++m_nextStateId; }
    const BasicSet<AutoActionRecord, AutoActionRecordLess>& AutoActions() const { return m_autoActions; }
    // The child of that name when it is a state of this graph, else null.
    MessengerState* FindStateByName(const String& name);

private:
    // The script file and section, quoted, for error texts.
    String Where() const;

    uint32_t m_nextStateId { kScriptActionOffset };
    BasicSet<AutoActionRecord, AutoActionRecordLess> m_autoActions;
};

} // namespace KOLVO
