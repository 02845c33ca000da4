#pragma once

#include "core/Object.h"

namespace KOLVO {

// Starts and stops the application's content. Start runs at most once, from
// the first Run; Stop runs once, from the application's destruction.
class ApplicationDelegate : public virtual Object {
public:
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

} // namespace KOLVO
