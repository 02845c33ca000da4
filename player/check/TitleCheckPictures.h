#pragma once

#include "check/TitleCheckContext.h"
#include "core/Containers.h"
#include "script/Fragment.h"

namespace KOLVO {

class Path;

// The title check's rules for the pictures a title shows. Each file named as
// a picture, a selection mask or a cursor's sprite sheet is decoded as the
// play would load it, and what will not load is a problem with the reason:
// a file that does not decode, a picture wider than the screen, a cursor
// sheet wider than the viewport. A picture taller than the screen loads and
// shows in part; without a Rect that picks a part, it is a warning.
void CheckPicture(TitleCheckContext& check, const TitleCheckContext::Place& place, const BasicArray<Fragment>& value,
    const Path& path, bool cursorSheet);
// A Rect that does not lie inside its picture or mask, and a HotSpot or
// ColdSpot outside the mask's Rect, are refused too.
void CheckSelectionMask(TitleCheckContext& check, const TitleCheckContext::Place& place,
    const BasicArray<Fragment>& value, const Path& path);

} // namespace KOLVO
