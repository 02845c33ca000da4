#pragma once

#include "check/TitleCheckContext.h"
#include "core/String.h"

#include <vector>

namespace KOLVO {

class Script;

// The controls a screen makes, walked from the section that lists them (a
// screen or the viewport) the way the player makes them: every child named
// by a "Control" key (and an on-message control's "SubControl" keys) with
// the augmentations each child names. Notes what the making would refuse: a
// control among its own ancestors, a name taken twice among the children of
// one object (augmentations are made beside their control, so they count
// too), and a blinking augmentation on something that is no button.
// "taken" holds the names the parent's other children already have.
void CheckControlTree(
    TitleCheckContext& check, Script& script, const String& section, const std::vector<String>& taken = {});

} // namespace KOLVO
