#pragma once

#include "check/TitleCheckContext.h"
#include "core/String.h"

namespace KOLVO {

class Script;

bool IsGameClass(const String& className);

// The keys of the three games, read as each game reads them when it becomes
// live: the board's limits, the sequence's stages and buttons, the lock's
// pads and code. Notes what would keep the game from becoming live or from
// ever being won.
void CheckGameKeys(TitleCheckContext& check, Script& script, const String& section, const String& className);

} // namespace KOLVO
