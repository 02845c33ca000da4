#pragma once

#include "render/ControlEventNotification.h"

namespace KOLVO {

class ControlBody;
class ControlManager;

// The owner of one control body: scripted controls, cursors and the
// manager's layers are controls. The control adopts its body once made and
// releases it when it goes; it is the first observer of its body.
class Control : public ControlEventNotification {
public:
    ~Control() override;

    // Asks the manager's factory for a body naming this control.
    virtual bool CreateBody(ControlManager* manager);
    // Creates the body with the parent's manager when there is none yet,
    // then attaches it under the parent's body in front of the sibling's
    // (a null sibling: at the front).
    virtual bool Attach(Control* parent, Control* sibling);

    ControlBody* GetBody() const { return m_body; }

private:
    ControlBody* m_body { nullptr };
};

} // namespace KOLVO
