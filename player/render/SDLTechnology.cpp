#include "render/SDLTechnology.h"

#include "app/RunSettings.h"
#include "app/SDLEventDispatch.h"
#include "core/ErrorReporting.h"

#include <SDL.h>

namespace KOLVO {

namespace {

constexpr uint64_t kErrorWindowSystem = MakeErrorCode(5, 7, 4, 1);

class SDLTechnologyInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override { return RefPointer<Object>(new SDLTechnology); }
};

} // namespace

bool SDLTechnology::WillRegister(ObjectRegistry&, uint32_t)
{
    const char* reason = nullptr;
    if (RunSettings::Current().headless) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The offscreen window's pixels stay in memory; no GL library is
        // loaded for a picture nobody sees.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Nearest-neighbour scaling keeps the title's pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (!InitializeSDLVideo(&reason)) {
        String text("the window system cannot start: ");
        ReportError(kErrorWindowSystem, text += String::FromUtf8(reason ? reason : "unknown reason"));
        return false;
    }
    m_registered = true;
    return true;
}

void SDLTechnology::Removed(ObjectRegistry&, uint32_t)
{
    // Windows still open keep the technology and SDL alive until they go.
    m_registered = false;
}

RefPointer<SDLTechnology> SDLTechnology::Get()
{
    SDLTechnologyInstantiator instantiator;
    RefPointer<Object> object = ObjectRegistry::Instance().GetOrCreate(kRegistryWin32, instantiator);
    return RefPointer<SDLTechnology>(dynamic_cast<SDLTechnology*>(object.Get()));
}

} // namespace KOLVO
