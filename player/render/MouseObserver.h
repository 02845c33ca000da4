#pragma once

#include "core/Geometry.h"

#include <cstdint>

namespace KOLVO {

// Hears the pointer: raw observers every event, gated ones only while input
// is enabled. The manager holds observers as plain pointers; an observer
// removes itself before it goes.
class MouseObserver {
public:
    virtual ~MouseObserver() = default;
    virtual void MouseMoved(Point point) { }
    virtual void ButtonDown(Point point, uint32_t button) { }
    virtual void ButtonUp(Point point, uint32_t button) { }
    virtual void DoubleClick(Point point, uint32_t button) { }
};

} // namespace KOLVO
