#pragma once

#include "core/String.h"

namespace KOLVO {

// Matches a name against a pattern of "*" wildcards, ignoring A-Z case. The
// part before the first star must begin the name and each later part must
// follow the previous match; the text after the last star need not end the
// name ("*.trn" also matches "a.trn.bak"). Without a star the whole name
// must equal the pattern.
bool MatchPattern(const String& name, const String& pattern);

} // namespace KOLVO
