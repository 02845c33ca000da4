#pragma once

#include "core/Object.h"

namespace KOLVO {

class Message;

// An object that passes a deferrable message on when no responder near it
// takes the message: the search for a responder goes on from the object it
// names. Owned by the tree it sits in.
class MessageDefer : public virtual Object {
public:
    // Where the search goes on, or null to give up.
    virtual Object* NextTarget(Message& message) = 0;
};

} // namespace KOLVO
