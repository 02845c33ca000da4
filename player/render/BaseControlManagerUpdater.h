#pragma once

#include "app/Updater.h"

namespace KOLVO {

// The manager's own frame clock, ticked once per frame of the manager; the
// cursor's animation and the manager's message queue observe it. Adopted by
// its manager and sharing the manager's lock.
class BaseControlManagerUpdater : public DefaultUpdater { };

} // namespace KOLVO
