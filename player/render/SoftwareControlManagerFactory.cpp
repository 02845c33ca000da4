#include "render/SoftwareControlManagerFactory.h"

#include "core/ErrorReporting.h"
#include "render/SoftwareControlManager.h"

namespace KOLVO {

namespace {

constexpr uint64_t kErrorDisplay = MakeErrorCode(8, 7, 12, 1);

} // namespace

ControlManager* BaseControlManagerFactory::CreateInstance(ObjectFactoryArgs* args)
{
    auto* create = dynamic_cast<ControlManager::CreateArgs*>(args);
    if (!create)
        return nullptr;
    BaseControlManager* manager = MakeManager();
    if (!manager)
        return nullptr;
    // Nothing takes a reference to the manager while it is set up, so it is
    // handed back with a count of 0 as every factory does.
    if (!manager->Initialize() || !manager->SetDisplaySettings(create->settings)) {
        String text("cannot open the display at ");
        text.AppendInt(int32_t(create->settings.size.width))
            .Append(" x ")
            .AppendInt(int32_t(create->settings.size.height));
        text.Append(", depth ").AppendInt(int32_t(create->settings.depth));
        ReportError(kErrorDisplay, text);
        RefPointer<Object> discard(manager);
        return nullptr;
    }
    return manager;
}

BaseControlManager* SoftwareControlManagerFactory::MakeManager()
{
    return new SoftwareControlManager;
}

} // namespace KOLVO
