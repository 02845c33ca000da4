/*
 * Enters a bitmap in its manager's list and takes it out on destruction, unless ManagerGone has
 * cleared the pointer.
 */
#include "render/PlatformBitmap.h"

#include "render/SoftwareControlManager.h"

namespace KOLVO {

PlatformBitmap::PlatformBitmap(SoftwareControlManager* manager)
    : m_manager(manager)
{
    if (manager) {
        ShareLockOf(manager);
        manager->AddBitmap(this);
    }
}

PlatformBitmap::~PlatformBitmap()
{
    if (m_manager)
        m_manager->RemoveBitmap(this);
}

} // namespace KOLVO
