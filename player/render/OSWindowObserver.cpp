/*
 * Keeps an observer registered with at most one control manager at a time, and has the destructor
 * take it off that manager's list.
 */
#include "render/OSWindowObserver.h"

#include "render/ControlManager.h"

namespace KOLVO {

OSWindowObserver::~OSWindowObserver()
{
    OSWindowObserver::Detach();
}

void OSWindowObserver::AttachTo(ControlManager* manager)
{
    if (m_manager == manager)
        return;
    if (m_manager)
        m_manager->RemoveWindowObserver(this);
    m_manager = manager;
    if (m_manager)
        m_manager->AddWindowObserver(this);
}

void OSWindowObserver::Detach()
{
    if (!m_manager)
        return;
    ControlManager* manager = m_manager;
    // Cleared before the call, so a nested Detach returns at once.
    m_manager = nullptr;
    manager->RemoveWindowObserver(this);
}

} // namespace KOLVO
