#pragma once

#include "render/ControlEventNotification.h"

namespace KOLVO {

class Control;
class ControlBody;

// Watches the events of one body at a time (augmentations are control
// observers). It holds the body without a reference; the body tells it to
// stop observing when it goes.
class ControlObserver : public ControlEventNotification {
public:
    ~ControlObserver() override;

    virtual ControlBody* GetBody() { return m_body; }
    // Leaves the old body's observers and joins the new one's.
    virtual void ObserveBody(ControlBody* body);
    virtual void ObserveControl(Control* control);
    virtual void StopObserving();

private:
    ControlBody* m_body { nullptr };
};

} // namespace KOLVO
