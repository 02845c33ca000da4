#pragma once

#include "core/String.h"

#include <vector>

namespace KOLVO {

// The settings files this run could not save, for the lines the player
// prints before it ends with exit 1. Each file is kept once, with the reason
// of its first failure.
struct FailedSave {
    String file;
    String reason;
};

void NoteFailedSave(const String& file, const String& reason);
std::vector<FailedSave> TakeFailedSaves();

} // namespace KOLVO
