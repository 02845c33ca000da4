#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

class StateGraph;

// How AddState files a state.
enum class StateKind : uint32_t {
    Ordinary = 0,
    Start = 1,
    End = 2,
};

// A place in a state graph, identified inside it by its id alone. Owned by
// reference count (the graph holds one reference to each of its states); it
// borrows its graph, which clears the link when it lets the state go.
class State : public virtual Object {
public:
    explicit State(uint32_t id = 0, StateGraph* graph = nullptr);

    virtual bool Initialize();
    // False when the state cannot become current.
    virtual bool Enter();
    // While the state is current, once per graph update.
    virtual void Update();
    // Whether Update would do nothing now; a state whose Update acts says
    // so here too, or the loop could sleep past what it does.
    virtual bool IsQuiet();
    virtual bool Leave();
    // Asks the graph for the action of that number from this state.
    virtual void Trigger(uint32_t number);
    virtual void Detach();
    // How errors name the state.
    virtual String Describe() const;

    uint32_t GetId() const { return m_id; }
    StateGraph* GetGraph() const { return m_graph; }

protected:
    void SetId(uint32_t id) { m_id = id; }
    void SetGraph(StateGraph* graph) { m_graph = graph; }

private:
    uint32_t m_id;
    StateGraph* m_graph;
};

// The id of the built-in end state of every graph; scripted states count
// from 257 and scripted action numbers are offset by this.
constexpr uint32_t kBuiltInEndStateId = 1;
constexpr uint32_t kEndAction = 1;
constexpr uint32_t kScriptActionOffset = 256;

} // namespace KOLVO
