#pragma once

#include "check/TitleCheckContext.h"
#include "core/String.h"

namespace KOLVO {

class Script;

// The title check's rules for what a title shows: the viewport, its
// controls, cursors and augmentations, and the movie states. Each reads a
// section as the object's own initialization would and notes what would go
// wrong, following the objects it names.
void CheckViewport(TitleCheckContext& check, Script& script, const String& section);
void CheckControl(TitleCheckContext& check, Script& script, const String& section);
void CheckFullscreenMovieState(TitleCheckContext& check, Script& script, const String& section);
// The "Control" keys of a section: each value names a control made there.
void FollowControls(TitleCheckContext& check, Script& script, const String& section);

bool IsControlClass(const String& className);
bool IsAugmentationClass(const String& className);
bool IsCursorClass(const String& className);

} // namespace KOLVO
