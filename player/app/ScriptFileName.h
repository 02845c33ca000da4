#pragma once

#include "core/String.h"

namespace KOLVO {

class Script;

// The file a script was loaded from as the user knows it (a native path
// where there is one), for error texts; empty for a script of no file.
String ScriptFileName(const Script* script);

} // namespace KOLVO
