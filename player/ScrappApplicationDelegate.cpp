#include "ScrappApplicationDelegate.h"

#include "ScriptClasses.h"
#include "app/MessengerDiagnosis.h"
#include "app/Scrapp.h"
#include "app/ScriptFileName.h"
#include "codecs/BitmapCodecFactory.h"
#include "controls/MessengerViewport.h"
#include "core/ErrorReporting.h"
#include "core/ObjectRegistry.h"
#include "media/MediaRegistration.h"
#include "messenger/MessengerFactory.h"
#include "render/ControlManager.h"
#include "render/RenderRegistration.h"
#include "render/TerminateOnClose.h"

namespace KOLVO {

namespace {

constexpr uint64_t kErrorScriptClasses = MakeErrorCode(5, 7, 100, 1);
constexpr uint64_t kErrorViewport = MakeErrorCode(5, 7, 101, 1);
constexpr uint64_t kErrorViewportRegistry = MakeErrorCode(5, 7, 102, 1);

const String kViewportName(u"Viewport");

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

// The title's viewport, made from the start script below the scripted
// application; null, with the reason reported, when it cannot be made.
RefPointer<MessengerViewport> MakeViewport(Scrapp& scrapp)
{
    Script* start = scrapp.GetStartScript();
    // What went wrong inside gathers below the failure it caused.
    ErrorScope scope(kErrorViewport,
        String(u"The ") + Quoted(kViewportName) + u" of " + Quoted(ScriptFileName(start)) + u" cannot be made");
    RefPointer<Messenger> made = CreateMessenger(kViewportName, &scrapp, start);
    RefPointer<MessengerViewport> viewport(dynamic_cast<MessengerViewport*>(made.Get()));
    if (!viewport) {
        String reason = made
            ? String(u"its Class ") + Quoted(SectionClassName(kViewportName, start)) + u" is no viewport"
            : UnmadeMessengerReason(kViewportName, start);
        ReportError(kErrorViewport, reason);
    }
    return viewport;
}

} // namespace

ScrappApplicationDelegate::ScrappApplicationDelegate() = default;

ScrappApplicationDelegate::ScrappApplicationDelegate(std::function<void()> started)
    : m_started(std::move(started))
{
}

ScrappApplicationDelegate::~ScrappApplicationDelegate() = default;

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
    RefPointer<Scrapp> scrapp = GetScrapp();
    if (!scrapp)
        return false;
    RefPointer<MessengerViewport> viewport = MakeViewport(*scrapp);
    if (!viewport)
        return false;
    if (!ObjectRegistry::Instance().Add(kRegistryViewport, viewport.Get())) {
        ReportError(kErrorViewportRegistry, String(u"The viewport cannot be registered"));
        return false;
    }
    if (ControlManager* manager = FindControlManager(viewport.Get()))
        RegisterMovieFactories(*manager);
    return scrapp->Start();
}

bool ScrappApplicationDelegate::Start()
{
    if (!RegisterServices())
        return false;
    RefPointer<Object> viewport = ObjectRegistry::Instance().Get(kRegistryViewport);
    m_terminateOnClose = new TerminateOnClose;
    if (ControlManager* manager = FindControlManager(dynamic_cast<Messenger*>(viewport.Get())))
        m_terminateOnClose->AttachTo(manager);
    if (m_started)
        m_started();
    return true;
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

ControlManager* ScrappApplicationDelegate::FindControlManager(Messenger* viewport)
{
    return viewport ? FindNearest<ControlManager>(*viewport) : nullptr;
}

} // namespace KOLVO
