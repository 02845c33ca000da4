#include "ScrappApplicationDelegate.h"

#include "core/ErrorReporting.h"
#include "core/ObjectRegistry.h"

namespace KOLVO {

namespace {

constexpr uint64_t kErrorStart = MakeErrorCode(5, 7, 1, 1);

} // namespace

bool ScrappApplicationDelegate::RegisterServices()
{
    ReportError(kErrorStart, String("this build of the player cannot play titles yet"));
    return false;
}

bool ScrappApplicationDelegate::Start()
{
    if (!RegisterServices())
        return false;
    return true;
}

void ScrappApplicationDelegate::Stop()
{
    ObjectRegistry::Instance().Clear();
}

} // namespace KOLVO
