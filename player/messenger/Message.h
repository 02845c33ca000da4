#pragma once

#include "core/Object.h"
#include "messenger/ActionResult.h"

namespace KOLVO {

// A message object of the runtime (not a script message), delivered to an
// object later or elsewhere. Owned by reference count; queues hold one
// reference to each pending message.
class Message : public virtual Object {
public:
    // One of the ActionResult codes.
    virtual int Deliver(Object* target) = 0;
};

} // namespace KOLVO
