#pragma once

#include "core/String.h"

namespace KOLVO {

// The user folder lies below the maker's folder whatever the title's name
// holds: a name that climbs out of it with ".." (either slash) is refused.
bool ProductNameClimbsOut(const String& name);

} // namespace KOLVO
