/*
 * Passes keyboard and mouse input to a dialog's controls, draws them, and keeps the command that
 * ends the dialog. A key goes to the focused control first, and the form acts on it if the control
 * declines. A press captures the control it hits, which then gets the moves and the release
 * wherever the pointer goes. Once a command is set, input stops reaching the controls until
 * Resume() clears it.
 */
#include "dialogs/DialogForm.h"

#include "dialogs/DialogButton.h"

namespace KOLVO {

DialogForm::DialogForm(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

// The first command stands: a later one is ignored until Resume() sets the result back to 0.
void DialogForm::End(int command)
{
    if (!m_result)
        m_result = command;
}

void DialogForm::SetFocus(DialogControl* control)
{
    if (!control || !control->IsFocusable() || control == Focus())
        return;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].get() != control)
            continue;
        // Focus() reads m_focus, so the old control has to be told before the index changes; an
        // open drop-down list closes here without committing.
        if (DialogControl* old = Focus())
            old->OnFocusLost();
        m_focus = int(i);
        Invalidate();
        return;
    }
}

bool DialogForm::FocusIsButton() const
{
    return dynamic_cast<DialogButton*>(Focus()) != nullptr;
}

void DialogForm::MoveFocus(int step)
{
    int count = int(m_controls.size());
    if (!count)
        return;
    // Without a focus, the start is set so that one step lands on an end: with 3 controls, forward
    // gives (-1 + 1 + 3) % 3 = 0 and backward (0 - 1 + 3) % 3 = 2. The loop's bound ends the
    // search when no control takes the focus.
    int at = m_focus < 0 ? (step > 0 ? -1 : 0) : m_focus;
    for (int tries = 0; tries < count; ++tries) {
        at = (at + step + count) % count;
        if (m_controls[size_t(at)]->IsFocusable()) {
            SetFocus(m_controls[size_t(at)].get());
            return;
        }
    }
}

void DialogForm::OnKey(const DialogKeyEvent& event)
{
    if (m_result)
        return;
    DialogControl* focus = Focus();
    if (focus && focus->OnKey(event))
        return;
    switch (event.key) {
    case DialogKey::Tab:
        MoveFocus(event.shift ? -1 : 1);
        break;
    case DialogKey::Enter:
        End(m_defaultCommand);
        break;
    case DialogKey::Escape:
        End(kCancel);
        break;
    case DialogKey::Left:
    case DialogKey::Up:
        if (FocusIsButton())
            MoveFocus(-1);
        break;
    case DialogKey::Right:
    case DialogKey::Down:
        if (FocusIsButton())
            MoveFocus(1);
        break;
    default:
        break;
    }
}

DialogControl* DialogForm::HitTest(int x, int y) const
{
    // A control drawn over the others (an open list) is hit first.
    for (const auto& control : m_controls) {
        if (control->Overlay().Contains(x, y))
            return control.get();
    }
    for (const auto& control : m_controls) {
        if (control->Rect().Contains(x, y))
            return control.get();
    }
    return nullptr;
}

void DialogForm::OnMouseDown(int x, int y)
{
    if (m_result)
        return;
    DialogControl* hit = HitTest(x, y);
    // A press elsewhere closes an open list. SetFocus() below would not do for this, as it is
    // skipped when the press hits nothing or a control that takes no focus.
    for (const auto& control : m_controls) {
        if (control.get() != hit && !control->Overlay().IsEmpty())
            control->OnFocusLost();
    }
    if (!hit)
        return;
    if (hit->IsFocusable())
        SetFocus(hit);
    m_capture = hit;
    hit->OnMouseDown(x, y);
}

void DialogForm::OnDoubleClick(int x, int y)
{
    if (m_result)
        return;
    if (DialogControl* hit = HitTest(x, y))
        hit->OnDoubleClick(x, y);
}

void DialogForm::OnMouseMove(int x, int y)
{
    if (m_result)
        return;
    if (m_capture) {
        m_capture->OnMouseMove(x, y);
        return;
    }
    // Hovering over an open list moves its highlight.
    for (const auto& control : m_controls) {
        if (control->Overlay().Contains(x, y))
            control->OnMouseMove(x, y);
    }
}

void DialogForm::OnMouseUp(int x, int y)
{
    DialogControl* capture = m_capture;
    // Released even after the dialog has ended, or moves after Resume() would still go to the old
    // control.
    m_capture = nullptr;
    if (capture && !m_result)
        capture->OnMouseUp(x, y);
}

void DialogForm::OnWheel(int x, int y, int steps)
{
    if (m_result)
        return;
    DialogControl* target = HitTest(x, y);
    if (!target)
        target = Focus();
    if (target)
        target->OnWheel(steps);
}

void DialogForm::Draw(PixelCanvas& canvas)
{
    canvas.ResetClip();
    canvas.Fill({ 0, 0, m_width, m_height }, DialogColours::kFace);
    DialogControl* focus = Focus();
    DialogControl* overlay = nullptr;
    for (const auto& control : m_controls) {
        if (!control->Overlay().IsEmpty()) {
            // Held back and drawn last so that an open list covers the controls under it.
            overlay = control.get();
            continue;
        }
        control->Draw(canvas, control.get() == focus);
    }
    if (overlay)
        overlay->Draw(canvas, overlay == focus);
    m_dirty = false;
}

} // namespace KOLVO
