#pragma once

#include "check/TitleCheckContext.h"
#include "core/String.h"

#include <vector>

namespace KOLVO {

class Script;

// The objects a screen's actions send to: every "Message" target and every
// "Subscribe" or "Unsubscribe" name in its opening and closing actions and
// its message table is looked up as the player looks it up from the screen
// (its own controls and their augmentations, their children, the graph's
// other states, the viewport's controls). A name nothing answers fails the
// action, and an opening action that fails keeps the screen from being
// entered. Names built at play time (references, placeholders) pass.
void CheckScreenMessages(
    TitleCheckContext& check, Script& graphScript, const String& state, const std::vector<String>& states);

} // namespace KOLVO
