#pragma once

#include "core/String.h"

namespace KOLVO {

class Fragment;

// Looks a localized text up: the fragment's text names the entry and its
// first child is the file reference of the table. False, with out as it
// was, when the reference does not resolve; otherwise out is cleared and
// receives the entry's text when the table has it.
bool LookupLocalizedText(const Fragment& fragment, String& out);

} // namespace KOLVO
