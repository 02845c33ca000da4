#pragma once

#include "core/Containers.h"
#include "messenger/Message.h"
#include "messenger/MessageDefer.h"

namespace KOLVO {

// A message handled by the nearest responder of class R around the target
// (the target, its attached objects, then its owners); when that responder
// fails or none is there, the nearest MessageDefer names where to search
// next. Each defer is asked at most once, so a ring of defers ends.
template<class R>
class DeferrableMessage : public Message {
public:
    int Deliver(Object* target) override
    {
        BasicSet<MessageDefer*> asked;
        Object* from = target;
        while (from) {
            if (R* responder = FindNearest<R>(*from)) {
                int result = DeliverTo(*responder);
                if (result != kActionFailed)
                    return result;
            }
            MessageDefer* defer = FindNearest<MessageDefer>(*from);
            if (!defer || !asked.insert(defer).second)
                return kActionFailed;
            from = defer->NextTarget(*this);
        }
        return kActionFailed;
    }

protected:
    // Lets the responder handle the message; one of the ActionResult codes.
    virtual int DeliverTo(R& responder) = 0;
};

} // namespace KOLVO
