#pragma once

#include <cstdint>

namespace KOLVO {

enum class X11Wait {
    Unavailable, // the window is gone or not on X11: wait through SDL
    TimedOut,
    InputReady, // the X connection has input: pump SDL's events
};

// Waits up to milliseconds for input on the X connection of the window.
// SDL's own wait asks the server for events many times a wake; an idle
// window needs only this one poll. With talked set, the program spoke to the
// server since the last look: requests still buffered are sent first, and
// events that came in with replies count as input.
X11Wait WaitForX11Input(uint32_t windowId, int milliseconds, bool talked);

} // namespace KOLVO
