#pragma once

#include "check/TitleCheckContext.h"
#include "core/String.h"

#include <vector>

namespace KOLVO {

class Script;

// An object the player makes from a name, where the name is written and
// the script its section was found in (null when none is).
struct TitleMade {
    String name;
    Script* script { nullptr };
    TitleCheckContext::Place place;
};

// A control a section makes, with the augmentations it names: those are
// made beside it, among the same parent's children.
struct TitleChild {
    TitleMade control;
    std::vector<TitleMade> augmentations;
};

// The controls a section makes below itself, in file order, as the player
// makes them: every value of its "Control" keys and, for an on-message
// control, of its "SubControl" keys.
std::vector<TitleChild> TitleChildrenOf(Script& script, const String& section);

} // namespace KOLVO
