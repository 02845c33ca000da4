#pragma once

#include "core/Object.h"

#include <cstdint>

namespace KOLVO {

// The title's root state graph as the scripted application drives it. The
// application layer sits below the states, so the scripted state graph
// implements this narrow view of itself; the scripted application holds the
// graph by reference count through it.
class ScrappStateGraph : public virtual Object {
public:
    // Enters the start state.
    virtual bool StartGraph() = 0;
    // One frame of the graph: pending transitions are performed.
    virtual void UpdateGraph() = 0;
    // True, with the state's id, while the graph rests in an end state.
    virtual bool RestsInEndState(uint32_t& id) = 0;
    // True when a frame of the graph would do nothing now.
    virtual bool IsGraphQuiet() { return false; }
};

} // namespace KOLVO
