#pragma once

namespace KOLVO {

// An interrupt or termination signal asks the run to end through the handler
// already installed (the window system's quit); a second one ends the
// process at once, for a player that cannot reach its loop.
void EndOnSecondSignal();

} // namespace KOLVO
