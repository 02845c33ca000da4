#pragma once

#include "core/ErrorReporting.h"

namespace KOLVO {

// The media service could not start.
constexpr uint64_t kErrorMediaService = MakeErrorCode(4712, 10, 1, 1);
// A movie or sound file could not be opened or played.
constexpr uint64_t kErrorMediaLoad = MakeErrorCode(4712, 10, 2, 1);

} // namespace KOLVO
