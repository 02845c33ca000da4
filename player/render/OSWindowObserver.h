#pragma once

#include "core/Geometry.h"
#include "core/Object.h"

namespace KOLVO {

class ControlManager;

// Hears the window's events through the control manager it is attached to.
// The manager holds it as a plain pointer; it detaches itself when it goes.
class OSWindowObserver : public virtual Object {
public:
    ~OSWindowObserver() override;

    virtual ControlManager* GetManager() { return m_manager; }
    // Leaves any other manager first.
    virtual void AttachTo(ControlManager* manager);
    virtual void Detach();
    virtual void Moved(Point origin) { }
    virtual void Resized(Size size) { }
    virtual void FocusChanged(bool gained) { }
    virtual void ActivationChanged(bool active) { }
    virtual bool CanClose() { return true; }
    virtual void Closed() { }

private:
    ControlManager* m_manager { nullptr };
};

} // namespace KOLVO
