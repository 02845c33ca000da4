#pragma once

#include "core/String.h"

namespace KOLVO {

// Whether a file name is one a disc image goes by: ".iso", or a ".cue"
// sheet, or the ".bin" data it names (A-Z case ignored). Such a file opens
// as a folder of the storage tree.
bool IsDiscImageName(const String& name);

} // namespace KOLVO
