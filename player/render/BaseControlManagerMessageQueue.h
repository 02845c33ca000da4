#pragma once

#include "messenger/DefaultMessageQueue.h"

namespace KOLVO {

// The manager's message queue: messages posted to it are delivered to the
// manager during the manager's frame, on the manager's updater. Adopted by
// its manager and sharing the manager's lock.
class BaseControlManagerMessageQueue : public DefaultMessageQueue {
public:
    void AttachClock() override;
};

} // namespace KOLVO
