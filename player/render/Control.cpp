/*
 * Makes a control's body through the manager's factory and places it in the body tree. Attach
 * creates the body on demand, and a later failure leaves that body in place for another try.
 */
#include "render/Control.h"

#include "render/ControlBody.h"
#include "render/ControlManager.h"

namespace KOLVO {

Control::~Control() = default;

bool Control::CreateBody(ControlManager* manager)
{
    ObjectLock guard(*this);
    if (!manager || m_body)
        return false;
    RecursiveObjectFactory* factory = manager->GetFactory();
    if (!factory)
        return false;
    ControlBody::CreateArgs args;
    args.control = this;
    RefPointer<ControlBody> body = factory->CreateAs<ControlBody>(&args);
    if (!body || !Adopt(body.Get()))
        return false;
    // Stored only after adoption succeeds, because the local reference ends with this function.
    m_body = body.Get();
    return true;
}

bool Control::Attach(Control* parent, Control* sibling)
{
    if (!parent || !parent->GetBody())
        return false;
    if (!m_body && !CreateBody(parent->GetBody()->GetManager()))
        return false;
    ControlBody* siblingBody = sibling ? sibling->GetBody() : nullptr;
    if (sibling && !siblingBody)
        return false;
    return m_body->Attach(parent->GetBody(), siblingBody);
}

} // namespace KOLVO
