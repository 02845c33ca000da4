/*
 * Keeps an augmentation and its body pointing at each other. A move joins the new body before
 * leaving the old one, so a refused name changes nothing.
 */
#include "render/ControlAugmentation.h"

#include "render/ControlBody.h"

namespace KOLVO {

ControlAugmentation::~ControlAugmentation()
{
    ControlAugmentation::Detach();
}

bool ControlAugmentation::AttachTo(ControlBody* body, const String& name)
{
    if (body == m_body)
        return true;
    if (!body)
        return false;
    // The body's reference keeps this object alive across the switch.
    if (!body->AddAugmentation(name, this))
        return false;
    ControlBody* previous = m_body;
    m_body = body;
    if (previous)
        previous->RemoveAugmentation(this);
    return true;
}

void ControlAugmentation::Detach()
{
    if (!m_body)
        return;
    ControlBody* body = m_body;
    // Cleared first, so a nested Detach returns at once.
    m_body = nullptr;
    body->RemoveAugmentation(this);
}

} // namespace KOLVO
