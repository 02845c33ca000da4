#pragma once

#include "core/Object.h"
#include "core/String.h"

namespace KOLVO {

class ControlBody;

// A behaviour attached to a body under a name. The body holds the
// augmentation by reference; the augmentation borrows the body.
class ControlAugmentation : public virtual Object {
public:
    ~ControlAugmentation() override;

    virtual ControlBody* GetBody() { return m_body; }
    // The same body again succeeds at once; otherwise the body must accept
    // the name, and the augmentation leaves its previous body.
    virtual bool AttachTo(ControlBody* body, const String& name);
    virtual void Detach();

private:
    ControlBody* m_body { nullptr };
};

} // namespace KOLVO
