#pragma once

struct SDL_Window;

namespace KOLVO {

// Whether a window manager runs on the X display of the window: only one
// can redirect the root window's children, and full screen through the
// window manager's protocol needs one. True off X11, where the system
// always has its own.
bool X11HasWindowManager(SDL_Window* window);

} // namespace KOLVO
