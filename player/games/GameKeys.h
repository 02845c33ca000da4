#pragma once

#include "core/Containers.h"
#include "core/String.h"
#include "script/Fragment.h"

namespace KOLVO {

class Script;

// The values of every key of that name in the section, in file order; false
// when the section is missing or a value does not parse.
bool ReadEveryKey(Script& script, const String& section, const String& key, BasicArray<BasicArray<Fragment>>& out);

} // namespace KOLVO
