/*
 * Draws push buttons and wrapped static text, and turns a key press or a completed mouse click
 * into the end of the dialog. A press starts tracking, moves show whether the pointer is still
 * over the button, and the release calls the form's End only when it lands inside. Key and click
 * handling need the form to be set, whereas drawing also works without one.
 */
#include "dialogs/DialogButton.h"

#include "dialogs/DialogForm.h"

namespace KOLVO {

DialogButton::DialogButton(const DialogRect& rect, const String& text, int command)
    : DialogControl(rect)
    , m_text(CodePoints(text))
    , m_command(command)
{
}

void DialogButton::Draw(PixelCanvas& canvas, bool focused)
{
    // While the focus is on a button, the focused one wears the default border; otherwise it goes
    // to the button whose command is the form's default.
    bool showsDefault = Form() && (Form()->FocusIsButton() ? focused : Form()->DefaultCommand() == m_command);
    DrawButtonFace(canvas, m_rect, m_pressed, showsDefault);
    GlyphSource& glyphs = canvas.Glyphs();
    // The face frames take two pixels and the default border one more, so either inset leaves a
    // one-pixel gap.
    DialogRect inner = m_rect.Inset(showsDefault ? 4 : 3);
    DialogRect oldClip = canvas.Clip();
    canvas.SetClip(inner.Intersect(oldClip));
    int width = TextWidth(m_text, glyphs);
    int shift = m_pressed ? 1 : 0;
    int x = m_rect.x + (m_rect.width - width) / 2 + shift;
    int y = m_rect.y + (m_rect.height - glyphs.LineHeight()) / 2 + shift;
    canvas.DrawText(x, y, m_text, DialogColours::kText);
    canvas.SetClip(oldClip);
    if (focused)
        canvas.FocusFrame(inner, DialogColours::kText);
}

bool DialogButton::OnKey(const DialogKeyEvent& event)
{
    if (event.key == DialogKey::Space || event.key == DialogKey::Enter) {
        Form()->End(m_command);
        return true;
    }
    return false;
}

void DialogButton::OnMouseDown(int x, int y)
{
    m_tracking = true;
    m_pressed = true;
    Invalidate();
}

void DialogButton::OnMouseMove(int x, int y)
{
    if (!m_tracking)
        return;
    bool inside = m_rect.Contains(x, y);
    // Redraws only when the pointer crosses the edge, not on each move.
    if (inside != m_pressed) {
        m_pressed = inside;
        Invalidate();
    }
}

void DialogButton::OnMouseUp(int x, int y)
{
    // Must be read before m_tracking is cleared. End comes last, when the button is already back
    // in its resting state.
    bool clicked = m_tracking && m_rect.Contains(x, y);
    m_tracking = false;
    m_pressed = false;
    Invalidate();
    if (clicked)
        Form()->End(m_command);
}

DialogStatic::DialogStatic(const DialogRect& rect, const String& text)
    : DialogControl(rect)
    , m_text(CodePoints(text))
{
}

void DialogStatic::Draw(PixelCanvas& canvas, bool focused)
{
    GlyphSource& glyphs = canvas.Glyphs();
    DialogRect oldClip = canvas.Clip();
    canvas.SetClip(m_rect.Intersect(oldClip));
    int y = m_rect.y;
    for (const std::u32string& line : WrapText(m_text, m_rect.width, glyphs)) {
        canvas.DrawText(m_rect.x, y, line, DialogColours::kText);
        y += glyphs.LineHeight();
    }
    canvas.SetClip(oldClip);
}

} // namespace KOLVO
