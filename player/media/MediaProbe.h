#pragma once

#include "core/String.h"

namespace KOLVO {

class Path;

// Whether the media file at the path opens as the movie and sound players
// open it (its format known, a stream they can play); when it does not,
// why in a few words. Reads as little of the file as that takes. For the
// title check, which names such files before the play refuses them.
bool MediaFileOpens(const Path& path, String& reason);

} // namespace KOLVO
