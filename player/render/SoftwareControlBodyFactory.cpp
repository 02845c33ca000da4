/*
 * Makes a SoftwareControlBody for the manager from ControlBody::CreateArgs; arguments of another
 * type, or without a control, give null, so a body is never made without its control.
 */
#include "render/SoftwareControlBodyFactory.h"

#include "render/SoftwareControlBody.h"
#include "render/SoftwareControlManager.h"

namespace KOLVO {

SoftwareControlBodyFactory::SoftwareControlBodyFactory(SoftwareControlManager* manager)
    : m_manager(manager)
{
    if (manager)
        ShareLockOf(manager);
}

ControlBody* SoftwareControlBodyFactory::CreateInstance(ObjectFactoryArgs* args)
{
    auto* create = dynamic_cast<ControlBody::CreateArgs*>(args);
    if (!create || !create->control)
        return nullptr;
    return new SoftwareControlBody(m_manager, create->control);
}

} // namespace KOLVO
