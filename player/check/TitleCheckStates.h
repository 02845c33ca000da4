#pragma once

#include "check/TitleCheckContext.h"
#include "core/String.h"

namespace KOLVO {

class Script;

bool IsGraphClass(const String& className);
bool IsStateClass(const String& className);

// The title check's rules for the state graphs and their states: a graph's
// states and actions as its build reads them (and the action numbers its
// states ask for that it does not declare), a recursive state's graph and
// end states, a navigation state's message table and controls.
void CheckGraph(TitleCheckContext& check, Script& script, const String& section);
void CheckRecursiveState(TitleCheckContext& check, Script& script, const String& section);
void CheckNavigationState(TitleCheckContext& check, Script& script, const String& section);

} // namespace KOLVO
