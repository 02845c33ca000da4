/*
 * Implements a drop-down list that works both as a closed field and as an open list below it.
 * m_selection is the chosen entry and m_highlight the candidate while the list is open; Close
 * copies the candidate over only when told to commit. m_top is the first entry shown, and drawing
 * and hit testing both derive the rows from it and ListRect, so the two must change together.
 * Keys, wheel and mouse all act through these members, and -1 stands for no entry.
 */
#include "dialogs/DialogDropList.h"

#include <algorithm>

namespace KOLVO {

namespace {

void DrawArrow(PixelCanvas& canvas, const DialogRect& box, bool down, DialogColour colour)
{
    // A 16 by 16 box gives size 4, so a down arrow has rows of 7, 5, 3 and 1 pixels, centred on
    // cx.
    int size = std::max(2, std::min(box.width, box.height) / 4);
    int cx = box.x + box.width / 2;
    int cy = box.y + box.height / 2 - size / 2;
    for (int row = 0; row < size; ++row) {
        int half = down ? size - 1 - row : row;
        canvas.Fill({ cx - half, cy + row, 2 * half + 1, 1 }, colour);
    }
}

} // namespace

DialogDropList::DialogDropList(const DialogRect& rect, int listLimit, int lineHeight)
    : DialogControl(rect)
    , m_listLimit(listLimit)
    , m_lineHeight(lineHeight)
{
}

void DialogDropList::SetSelection(int index)
{
    // -1 is accepted and clears the selection; an index outside the entries is ignored.
    if (index < -1 || index >= int(m_entries.size()))
        return;
    if (index != m_selection) {
        m_selection = index;
        Invalidate();
    }
}

int DialogDropList::RowHeight() const
{
    return m_lineHeight + 2;
}

int DialogDropList::VisibleRows() const
{
    // The 2 is the list's frame. With a limit of 300, a field bottom of 100 and rows of 20, (300 -
    // 100 - 2) / 20 gives 9 rows, fewer if there are fewer entries. At least one row is kept even
    // when there is no room.
    int room = (m_listLimit - m_rect.Bottom() - 2) / std::max(1, RowHeight());
    return std::max(1, std::min(int(m_entries.size()), room));
}

DialogRect DialogDropList::ListRect() const
{
    return { m_rect.x, m_rect.Bottom(), m_rect.width, VisibleRows() * RowHeight() + 2 };
}

int DialogDropList::RowAt(int x, int y) const
{
    DialogRect list = ListRect();
    if (!m_open || !list.Inset(1).Contains(x, y))
        return -1;
    // The 1 skips the list's top frame line. With m_top 5 and rows of 20, a point 45 below the
    // list's top is in row 5 + 44 / 20 = 7.
    int row = m_top + (y - list.y - 1) / RowHeight();
    return row < int(m_entries.size()) ? row : -1;
}

void DialogDropList::Open()
{
    if (m_open || m_entries.empty())
        return;
    m_open = true;
    m_highlight = m_selection;
    int rows = VisibleRows();
    // Puts the selection near the middle without scrolling past either end. For 30 entries and 9
    // rows, selection 20 gives top 16, selection 28 gives 21 rather than 24, and no selection
    // gives 0.
    m_top = std::clamp(m_selection - rows / 2, 0, std::max(0, int(m_entries.size()) - rows));
    Invalidate();
}

void DialogDropList::Close(bool commit)
{
    if (!m_open)
        return;
    if (commit && m_highlight >= 0)
        m_selection = m_highlight;
    m_open = false;
    Invalidate();
}

void DialogDropList::MoveHighlight(int index)
{
    if (m_entries.empty())
        return;
    index = std::clamp(index, 0, int(m_entries.size()) - 1);
    // An open list moves only the highlight, so Close(false) can still abandon it; a closed one
    // changes the selection at once.
    if (m_open) {
        m_highlight = index;
        int rows = VisibleRows();
        // Scrolls just far enough to show the row: with m_top 5 and 9 rows, index 14 gives top 6,
        // which shows entries 6 to 14.
        if (index < m_top)
            m_top = index;
        else if (index >= m_top + rows)
            m_top = index - rows + 1;
    } else {
        m_selection = index;
    }
    Invalidate();
}

bool DialogDropList::OnKey(const DialogKeyEvent& event)
{
    // Keys move from whichever index is live in the present state. With none chosen, Up and Down
    // both go to the first entry.
    int current = m_open ? m_highlight : m_selection;
    switch (event.key) {
    case DialogKey::F4:
        m_open ? Close(true) : Open();
        return true;
    case DialogKey::Up:
    case DialogKey::Down:
        if (event.alt) {
            m_open ? Close(true) : Open();
            return true;
        }
        if (event.key == DialogKey::Up)
            MoveHighlight(current < 0 ? 0 : current - 1);
        else
            MoveHighlight(current < 0 ? 0 : current + 1);
        return true;
    case DialogKey::PageUp:
        MoveHighlight((current < 0 ? 0 : current) - VisibleRows());
        return true;
    case DialogKey::PageDown:
        MoveHighlight((current < 0 ? 0 : current) + VisibleRows());
        return true;
    case DialogKey::Home:
        MoveHighlight(0);
        return true;
    case DialogKey::End:
        MoveHighlight(int(m_entries.size()) - 1);
        return true;
    case DialogKey::Enter:
        // A closed list leaves Enter, and Escape below, to the form.
        if (!m_open)
            return false;
        Close(true);
        return true;
    case DialogKey::Escape:
        if (!m_open)
            return false;
        Close(false);
        return true;
    case DialogKey::Tab:
        // Takes the highlighted entry but reports the key as unused, so the form still gets the
        // Tab.
        Close(true);
        return false;
    default:
        return false;
    }
}

void DialogDropList::OnMouseDown(int x, int y)
{
    if (m_open && Overlay().Contains(x, y)) {
        m_openedByPress = false;
        OnMouseMove(x, y);
        return;
    }
    // A press elsewhere, the field included, shuts the list and keeps the old selection.
    if (m_open) {
        Close(false);
        return;
    }
    Open();
    m_openedByPress = true;
}

void DialogDropList::OnMouseMove(int x, int y)
{
    int row = RowAt(x, y);
    if (row >= 0 && row != m_highlight) {
        m_highlight = row;
        Invalidate();
    }
}

void DialogDropList::OnMouseUp(int x, int y)
{
    int row = RowAt(x, y);
    // RowAt finds no row over the field, so the click that opened the list leaves it open on
    // release. Pressing, dragging onto a row and releasing there picks that row.
    if (row >= 0 && !(m_openedByPress && m_rect.Contains(x, y))) {
        m_highlight = row;
        Close(true);
    }
    m_openedByPress = false;
}

void DialogDropList::OnWheel(int steps)
{
    // Over an open list the wheel scrolls the view and leaves the highlight where it is, possibly
    // out of sight; on a closed one it changes the selection.
    if (m_open) {
        int rows = VisibleRows();
        m_top = std::clamp(m_top - steps, 0, std::max(0, int(m_entries.size()) - rows));
        Invalidate();
        return;
    }
    MoveHighlight((m_selection < 0 ? 0 : m_selection) - steps);
}

void DialogDropList::Draw(PixelCanvas& canvas, bool focused)
{
    DrawSunkenField(canvas, m_rect, DialogColours::kWindow);
    DialogRect inner = m_rect.Inset(2);
    // The arrow button is as wide as it is high, but never takes more than half of the field.
    int buttonWidth = std::min(inner.height, inner.width / 2);
    DialogRect button { inner.Right() - buttonWidth, inner.y, buttonWidth, inner.height };
    canvas.Fill(button, DialogColours::kFace);
    canvas.Frame(button, DialogColours::kHighlight, DialogColours::kDarkShadow);
    canvas.Frame(button.Inset(1), DialogColours::kLight, DialogColours::kShadow);
    DrawArrow(canvas, button, true, DialogColours::kText);

    DialogRect text { inner.x + 1, inner.y + 1, inner.width - buttonWidth - 2, inner.height - 2 };
    DialogRect oldClip = canvas.Clip();
    if (m_selection >= 0) {
        // While the list is open, the selection colours belong to its highlighted row, not to the
        // field.
        bool highlighted = focused && !m_open;
        if (highlighted)
            canvas.Fill(text, DialogColours::kSelection);
        // Keeps a long entry from running into the arrow button. The old clip must come back
        // before the list, which lies outside this area, is drawn.
        canvas.SetClip(text.Intersect(oldClip));
        canvas.DrawText(text.x + 2, text.y + (text.height - m_lineHeight) / 2, m_entries[size_t(m_selection)],
            highlighted ? DialogColours::kSelectionText : DialogColours::kText);
        canvas.SetClip(oldClip);
    }
    if (focused)
        canvas.FocusFrame(text, DialogColours::kText);
    if (!m_open)
        return;

    DialogRect list = ListRect();
    canvas.Fill(list, DialogColours::kWindow);
    canvas.Frame(list, DialogColours::kText, DialogColours::kText);
    int rows = VisibleRows();
    canvas.SetClip(list.Inset(1).Intersect(oldClip));
    for (int row = 0; row < rows && m_top + row < int(m_entries.size()); ++row) {
        int index = m_top + row;
        DialogRect line { list.x + 1, list.y + 1 + row * RowHeight(), list.width - 2, RowHeight() };
        bool highlighted = index == m_highlight;
        if (highlighted)
            canvas.Fill(line, DialogColours::kSelection);
        canvas.DrawText(line.x + 3, line.y + 1, m_entries[size_t(index)],
            highlighted ? DialogColours::kSelectionText : DialogColours::kText);
    }
    canvas.SetClip(oldClip);
}

} // namespace KOLVO
