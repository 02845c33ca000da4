#pragma once

#include "core/String.h"

namespace KOLVO {

// Opens a target (an address or a file) with the desktop's default handler.
// True when the handler took it.
using TargetOpener = bool (*)(const String& target);

// The opener in use: the desktop's handler unless one is installed.
TargetOpener CurrentTargetOpener();
// Installs an opener (null restores the desktop's).
void SetTargetOpener(TargetOpener opener);

// Runs program with the target as its one argument, without a shell, and
// waits for it; true when it ran and exited with 0. A target that begins
// with "-" could pass for an option and is refused, as is an empty one.
bool RunOpenerProgram(const char* program, const String& target);

} // namespace KOLVO
