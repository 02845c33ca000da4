/*
 * Makes the queue observe its owning manager's updater; without such an owner or an updater,
 * nothing is attached.
 */
#include "render/BaseControlManagerMessageQueue.h"

#include "render/BaseControlManager.h"
#include "render/BaseControlManagerUpdater.h"

namespace KOLVO {

void BaseControlManagerMessageQueue::AttachClock()
{
    if (auto* manager = dynamic_cast<BaseControlManager*>(Owner()))
        if (Updater* updater = manager->GetUpdater())
            Observe(updater);
}

} // namespace KOLVO
