#pragma once

#include <cstdint>

namespace KOLVO {

class State;

// A numbered transition from one state to another. Owned by its graph's
// action set; it borrows both states, which the graph holds.
class Action {
public:
    Action(State* from, State* to, uint32_t number)
        : from(from)
        , to(to)
        , number(number)
    {
    }
    virtual ~Action() = default;

    State* from;
    State* to;
    uint32_t number;
};

} // namespace KOLVO
