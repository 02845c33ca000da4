#include "app/SDLX11EventWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace KOLVO {

X11Wait WaitForX11Input(uint32_t windowId, int milliseconds, bool talked)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window)
        return X11Wait::Unavailable;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return X11Wait::Unavailable;
    Display* display = info.info.x11.display;
    // Each of these reads the connection once more; an idle frame sent
    // nothing and read no reply, so its wait skips them.
    if (talked) {
        if (XEventsQueued(display, QueuedAlready) > 0)
            return X11Wait::InputReady;
        XFlush(display);
    } else if (XQLength(display) > 0) {
        return X11Wait::InputReady;
    }
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    int ready = poll(&connection, 1, milliseconds);
    return ready > 0 ? X11Wait::InputReady : X11Wait::TimedOut;
}

} // namespace KOLVO
