/*
 * Asks the X server whether some client has selected SubstructureRedirectMask on the root window,
 * a mask that X grants to one client at a time; a query that fails answers true.
 */
#include "render/SDLX11WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace KOLVO {

bool X11HasWindowManager(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return true;
    Display* display = info.info.x11.display;
    XWindowAttributes root {};
    if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root))
        return true;
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

} // namespace KOLVO
