#pragma once

#include "core/RefPointer.h"
#include "messenger/Message.h"

namespace KOLVO {

// Delivers posted messages to the object that owns the queue once their
// delay has passed on the queue's clock. Owned by that object (adopted);
// holds a reference to every pending message.
class MessageQueue : public virtual Object {
public:
    // Delay in the clock's milliseconds; a queue without a clock attaches one first.
    virtual void Post(const RefPointer<Message>& message, float delay) = 0;
    // Delivers every message that is due, in due order and, for equal
    // times, in posting order.
    virtual void DispatchDue() = 0;
    virtual void AttachClock() = 0;
};

} // namespace KOLVO
