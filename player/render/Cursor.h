#pragma once

#include "render/Control.h"

#include <cstdint>

namespace KOLVO {

// The control that draws the pointer. Its body lives in the manager's
// cursor layer, in front of every other body; the manager holds the
// installed cursor by reference.
class Cursor : public Control {
public:
    // Makes this the manager's cursor (false without a body).
    virtual bool Install();
    virtual void Uninstall();
    // The current shape id, 0 when none.
    virtual uint32_t GetShape() = 0;
    // Switches at once.
    virtual bool SetShape(uint32_t id) = 0;
    // Switches through the cursor's transitions.
    virtual bool RequestShape(uint32_t id, bool clearPlan) = 0;
    virtual uint32_t GetLoopCount() = 0;
};

} // namespace KOLVO
