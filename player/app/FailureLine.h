#pragma once

#include "core/String.h"

namespace KOLVO {

class ErrorTree;

// The error among those reported inside this one that set the others off:
// the oldest, passing over the notes that only explain a missing file (a
// missing search folder). The error itself when it holds none.
const ErrorTree* OldestCause(const ErrorTree* error);

// The one line a failed run shows: the newest error the thread reported,
// followed by its oldest cause and by every missing search folder that a
// failed lookup met. Empty when nothing was reported.
String FailureLine();

} // namespace KOLVO
