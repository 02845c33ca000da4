#include "ScrappApplicationDelegate.h"

#include "ScriptClasses.h"
#include "app/Scrapp.h"
#include "codecs/BitmapCodecFactory.h"
#include "core/ErrorReporting.h"
#include "core/ObjectRegistry.h"
#include "media/MediaRegistration.h"
#include "messenger/MessengerFactory.h"
#include "render/RenderRegistration.h"

namespace KOLVO {

namespace {

constexpr uint64_t kErrorScriptClasses = MakeErrorCode(5, 7, 100, 1);

} // namespace

bool ScrappApplicationDelegate::RegisterServices()
{
    // In the order every service expects to find the ones before it;
    // refused adoptions are passed over.
    RegisterControlManagerFactory();
    RegisterBitmapCodecs();
    RegisterMessengerFactory();
    if (!RegisterMediaService())
        return false;
    RegisterSoundFactory();
    if (!RegisterScriptClasses()) {
        ReportError(kErrorScriptClasses, String(u"The script classes cannot be registered"));
        return false;
    }
    RegisterBitmapMaskFactory();
    RefPointer<Scrapp> scrapp = GetScrapp();
    if (!scrapp)
        return false;
    return scrapp->Start();
}

bool ScrappApplicationDelegate::Start()
{
    return RegisterServices();
}

void ScrappApplicationDelegate::Stop()
{
    // A title that never initialized has nothing to stop; asking the
    // registry to make one now would only run its start-up again.
    if (RefPointer<Object> made = ObjectRegistry::Instance().Get(kRegistryScrapp)) {
        if (auto* scrapp = dynamic_cast<Scrapp*>(made.Get()))
            scrapp->Stop();
    }
    ObjectRegistry::Instance().Clear();
}

} // namespace KOLVO
