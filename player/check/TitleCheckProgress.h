#pragma once

#include "check/TitleCheckContext.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

namespace KOLVO {

class Script;

// An action number a state asks its graph for, as written in the script
// (without the offset the graph adds), and where it was asked.
struct TitleProgressRequest {
    uint32_t number;
    TitleCheckContext::Place place;
};

// The numbers the state named in a graph's script asks for: "Progress" in a
// screen's opening and closing actions and its message table, a recursive
// state's "AutoProgress" and a movie state's 0 when the movie stops. None
// for a state whose section is not found (the check of the state says so).
std::vector<TitleProgressRequest> TitleProgressRequests(Script& graphScript, const String& state);

} // namespace KOLVO
