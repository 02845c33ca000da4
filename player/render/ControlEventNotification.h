#pragma once

#include "core/Geometry.h"
#include "core/Object.h"

#include <cstdint>

namespace KOLVO {

// The events a body sends to its observers (its control first, then the
// control observers). Every default does nothing; the two queries answer
// true. The body holds its observers without references.
class ControlEventNotification : public virtual Object {
public:
    virtual void Connected() { }
    virtual void Disconnected() { }
    virtual void ParentChanged() { }
    virtual void OrderChanged() { }
    virtual void Moved() { }
    virtual void Resized() { }
    virtual void MovedAndResized() { }
    virtual void VisibilityChanged() { }
    // Kept for the slot order; nothing asks it.
    virtual bool Reserved() { return true; }
    virtual void Enabled() { }
    virtual void Disabled() { }
    // Any observer answering false keeps the body from becoming live.
    virtual bool CanActivate() { return true; }
    virtual void Deactivated() { }
    // Points are in the body's own coordinates.
    virtual void MouseEntered(Point point) { }
    virtual void MouseLeft(Point point) { }
    virtual void MouseMoved(Point point) { }
    virtual void ButtonDown(Point point, uint32_t button) { }
    virtual void ButtonUp(Point point, uint32_t button) { }
    virtual void Clicked(Point point, uint32_t button) { }
    virtual void DoubleClicked(Point point, uint32_t button) { }
    virtual void CaptureGained() { }
    virtual void CaptureLost() { }
    virtual void FocusGained(bool flag) { }
    virtual void FocusLost() { }
    virtual void KeyDown(uint32_t key, bool repeat) { }
    virtual void KeyUp(uint32_t key) { }
    virtual void Character(uint32_t code, bool repeat) { }
    // Text, font, alignment or size changed: the text layout is stale.
    virtual void ContentChanged() { }
};

} // namespace KOLVO
