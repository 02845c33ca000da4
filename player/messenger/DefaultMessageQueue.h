#pragma once

#include "app/Updater.h"
#include "core/Containers.h"
#include "messenger/MessageQueue.h"

#include <cstddef>

namespace KOLVO {

// A message queue whose clock is the updater it observes: each tick
// delivers what is due, and the queue stops observing while nothing is
// pending. Owned by the object it delivers to; holds references to its
// pending messages and none to its updater.
class DefaultMessageQueue : public MessageQueue, public UpdateObserver {
public:
    void Post(const RefPointer<Message>& message, float delay) override;
    void DispatchDue() override;
    // Observes the application's updater; subclasses observe another one.
    void AttachClock() override;
    void Update() override;
    // Until the first pending message falls due.
    uint32_t QuietFor() override;

    size_t PendingCount() const;

private:
    BasicMultimap<float, RefPointer<Message>, Less<float>> m_pending;
};

} // namespace KOLVO
