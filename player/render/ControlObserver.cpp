#include "render/ControlObserver.h"

#include "render/Control.h"
#include "render/ControlBody.h"

namespace KOLVO {

ControlObserver::~ControlObserver()
{
    // Calls from a destructor stay in this class, as the body expects.
    ControlObserver::StopObserving();
}

void ControlObserver::ObserveBody(ControlBody* body)
{
    if (body == m_body)
        return;
    if (m_body)
        m_body->RemoveObserver(this);
    m_body = body;
    if (m_body)
        m_body->AddObserver(this);
}

void ControlObserver::ObserveControl(Control* control)
{
    ObserveBody(control ? control->GetBody() : nullptr);
}

void ControlObserver::StopObserving()
{
    if (!m_body)
        return;
    ControlBody* body = m_body;
    m_body = nullptr;
    body->RemoveObserver(this);
}

} // namespace KOLVO
