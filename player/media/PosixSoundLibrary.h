#pragma once

namespace KOLVO {

// The system's sound library prints its failures to find a sound card on
// the terminal; this stops it, so that the player says in one line what
// matters instead. Does nothing where that library is not installed.
void QuietenSoundLibrary();

} // namespace KOLVO
