#pragma once

#include "render/ControlAugmentation.h"
#include "render/ControlObserver.h"

namespace KOLVO {

// Scrolls a control's text down by fractions of its visible height and
// tells whether more text lies below. Attached to the body, which holds it;
// it observes the body for layout changes.
class TextScrollAugmentation : public ControlAugmentation, public ControlObserver {
public:
    bool AttachTo(ControlBody* body, const String& name) override;
    void Detach() override;
    ControlBody* GetBody() override { return ControlAugmentation::GetBody(); }

    // False without a body.
    virtual bool CanScrollDown();
    virtual void ScrollDown(float fraction);
    virtual void ResetScroll();
    // Called whenever the answer of CanScrollDown may have changed.
    virtual void ScrollStateChanged() { }

    void ContentChanged() override { ScrollStateChanged(); }
};

} // namespace KOLVO
