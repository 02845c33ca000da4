/*
 * Keeps a list of looks and a four-entry map from state to look, and pushes the mapped look to the
 * body. Pointer and enable events go through SetState, which applies a look when the state really
 * changes. Edits to a look or to the map apply it again when they touch what the current state
 * shows. Without a body the edits are still stored, and applying does nothing.
 */
#include "controls/ButtonControl.h"

#include "controls/NonTransparentSelectionMask.h"
#include "render/ControlBody.h"

namespace KOLVO {

ButtonControl::StateDescription ButtonControl::GetStateDescription(uint32_t look)
{
    ObjectLock guard(*this);
    if (look >= m_looks.size())
        return {};
    return m_looks[look];
}

void ButtonControl::SetStateDescription(uint32_t look, const StateDescription& description)
{
    ObjectLock guard(*this);
    // Growing fills the gap with default looks: setting look 6 when there are four makes looks 4,
    // 5 and 6.
    if (look >= m_looks.size())
        EnsureLooks(look + 1);
    m_looks[look] = description;
    if (m_map[m_state] == look)
        ApplyCurrentState();
}

uint32_t ButtonControl::AddStateDescription(const StateDescription& description)
{
    ObjectLock guard(*this);
    m_looks.push_back(description);
    return uint32_t(m_looks.size() - 1);
}

// The look is not checked against the list: while the mapped one does not exist, ApplyCurrentState
// leaves the body as it is. States above Disabled are ignored.
void ButtonControl::SetStateMapping(uint32_t state, uint32_t look)
{
    ObjectLock guard(*this);
    if (state > kButtonDisabled || m_map[state] == look)
        return;
    m_map[state] = look;
    if (state == m_state)
        ApplyCurrentState();
}

uint32_t ButtonControl::GetStateMapping(uint32_t state)
{
    return state <= kButtonDisabled ? m_map[state] : 0;
}

void ButtonControl::ApplyCurrentState()
{
    ControlBody* body = GetBody();
    uint32_t look = m_map[m_state];
    if (!body || look >= m_looks.size())
        return;
    // A copy: the body's notifications may reassign looks.
    StateDescription shown = m_looks[look];
    // An all-zero source counts as none, and the body then gets a null rectangle.
    bool hasSource = shown.bitmap && !(shown.source == Rect {});
    body->SetBitmap(shown.bitmap.Get(), hasSource ? &shown.source : nullptr);
    body->SetColor(shown.colour.red, shown.colour.green, shown.colour.blue, shown.colour.alpha);
    body->SetTransparent(shown.transparent);
    body->SetFont(shown.font.Get());
    body->SetText(shown.text);
    body->SetAlignment(shown.horizontalAlignment, shown.verticalAlignment);
    body->SetCursorShape(shown.cursor, 0);
}

void ButtonControl::EnsureLooks(uint32_t count)
{
    while (m_looks.size() < count)
        m_looks.push_back({});
}

void ButtonControl::SetState(uint32_t state)
{
    if (state == m_state)
        return;
    m_state = state;
    ApplyCurrentState();
}

bool ButtonControl::CreateBody(ControlManager* manager)
{
    // The cursor loop below indexes looks 0 to 3 directly, so they must exist by then.
    EnsureLooks(4);
    if (!Control::CreateBody(manager))
        return false;
    static const uint32_t cursors[4] = { 1, 2, 3, 1 };
    for (uint32_t look = 0; look < 4; ++look)
        m_looks[look].cursor = cursors[look];
    ControlBody* body = GetBody();
    RefPointer<SelectionMask> mask(new NonTransparentSelectionMask());
    body->SetSelectionMask(mask.Get());
    body->AddInputFlags(kInputMouse | kInputFocus);
    body->SetTransparent(true);
    return true;
}

void ButtonControl::ParentChanged()
{
    // A button made disabled never hears Disabled: its usable state did not
    // change when it was attached.
    ControlBody* body = GetBody();
    if (!body || !body->IsConnected())
        return;
    // Disabled is left just when the body is usable again; another state, such as Down, stays as
    // it is.
    if (!body->IsUsable())
        SetState(kButtonDisabled);
    else if (m_state == kButtonDisabled)
        SetState(body->IsPointerInside() ? kButtonRollover : kButtonUp);
}

void ButtonControl::Enabled()
{
    ControlBody* body = GetBody();
    SetState(body && body->IsPointerInside() ? kButtonRollover : kButtonUp);
}

void ButtonControl::Disabled()
{
    SetState(kButtonDisabled);
}

void ButtonControl::MouseEntered(Point)
{
    ControlBody* body = GetBody();
    if (!body)
        return;
    // Bit 0 stands for button 0: a pointer that leaves and returns with it held shows Down again,
    // not Rollover.
    if (body->GetHeldButtons() & 1)
        SetState(kButtonDown);
    else if (body->IsUsable())
        SetState(kButtonRollover);
}

void ButtonControl::MouseLeft(Point)
{
    ControlBody* body = GetBody();
    // An unusable body stays in its present state, so Disabled is not replaced by Up.
    if (body && body->IsUsable())
        SetState(kButtonUp);
}

void ButtonControl::ButtonDown(Point, uint32_t button)
{
    if (button == 0)
        SetState(kButtonDown);
}

void ButtonControl::DoubleClicked(Point, uint32_t button)
{
    if (button == 0)
        SetState(kButtonDown);
}

void ButtonControl::ButtonUp(Point, uint32_t button)
{
    ControlBody* body = GetBody();
    // A release with the pointer outside changes nothing here, since leaving has its own handler.
    if (button == 0 && body && body->IsPointerInside())
        SetState(kButtonRollover);
}

} // namespace KOLVO
