// Whether the player's display back end starts, in place of a check of the
// installed DirectX release.
#include "LauncherSystem.h"

#include "core/Platform.h"

#include <SDL.h>

namespace KOLVO {

bool SDLDisplayWorks(bool headless, std::string& reason)
{
    // The player without a display draws through the offscreen driver.
    if (headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else if (!Platform::WaylandReachable() && !SDL_GetHint(SDL_HINT_VIDEODRIVER))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    bool works = SDL_GetNumVideoDisplays() > 0;
    if (!works)
        reason = "no display";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return works;
}

} // namespace KOLVO
