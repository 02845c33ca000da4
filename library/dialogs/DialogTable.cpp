/*
 * Draws a table with one selected row and turns keys, clicks and the wheel into a new selection, a
 * scroll or the end of the dialog. The selection and the top row are indices into the same row
 * list, so SetRows() fits both to the new count. Keys and clicks select through SetSelection(),
 * which clamps the index and scrolls a newly selected row into view, while the wheel moves the top
 * row alone. Commands go to the form's End() and apply to the row then selected.
 */
#include "dialogs/DialogTable.h"

#include "dialogs/DialogForm.h"

#include <algorithm>
#include <numeric>

namespace KOLVO {

DialogTable::DialogTable(const DialogRect& rect, int lineHeight, int activateCommand, int deleteCommand)
    : DialogControl(rect)
    , m_lineHeight(lineHeight)
    , m_activate(activateCommand)
    , m_delete(deleteCommand)
{
}

void DialogTable::SetColumns(const BasicArray<String>& titles, const std::vector<int>& shares)
{
    m_titles.clear();
    for (const String& title : titles)
        m_titles.push_back(CodePoints(title));
    m_shares = shares;
    // Draw() needs a share for each title: missing ones become 1 and surplus ones are dropped, so
    // 3 titles with shares 5, 2 get 5, 2, 1.
    m_shares.resize(m_titles.size(), 1);
    Invalidate();
}

void DialogTable::SetRows(const BasicArray<BasicArray<String>>& rows)
{
    m_rows.clear();
    for (const BasicArray<String>& row : rows) {
        std::vector<std::u32string> cells;
        for (const String& cell : row)
            cells.push_back(CodePoints(cell));
        m_rows.push_back(std::move(cells));
    }
    int count = int(m_rows.size());
    // With 3 rows left, an old selection of 4 becomes 2, and a table that had none selects row 0.
    // Zero rows need their own case because std::clamp is undefined when its upper bound is below
    // its lower one.
    m_selection = count == 0 ? -1 : std::clamp(m_selection < 0 ? 0 : m_selection, 0, count - 1);
    // Pulled back first so that a shorter list leaves no needless gap at the bottom; Reveal() then
    // moves it if the selection lies outside.
    m_top = std::clamp(m_top, 0, std::max(0, count - VisibleRows()));
    Reveal();
    Invalidate();
}

void DialogTable::SetSelection(int index)
{
    if (m_rows.empty())
        return;
    index = std::clamp(index, 0, int(m_rows.size()) - 1);
    if (index != m_selection) {
        m_selection = index;
        Reveal();
        Invalidate();
    }
}

DialogRect DialogTable::RowsRect() const
{
    DialogRect inner = m_rect.Inset(2);
    return { inner.x, inner.y + RowHeight(), inner.width, inner.height - RowHeight() };
}

int DialogTable::VisibleRows() const
{
    // Counts whole rows: a rows area 304 high with rows of 20 gives 15. The minimum of 1 lets
    // Reveal() and paging still work in a tiny field.
    return std::max(1, RowsRect().height / RowHeight());
}

void DialogTable::Reveal()
{
    if (m_selection < 0)
        return;
    // Scrolls by the least that shows the selection: with 15 rows visible from 0, selecting 20
    // makes 6 the top row and 20 the last one.
    if (m_selection < m_top)
        m_top = m_selection;
    else if (m_selection >= m_top + VisibleRows())
        m_top = m_selection - VisibleRows() + 1;
}

int DialogTable::RowAt(int x, int y) const
{
    DialogRect rows = RowsRect();
    if (!rows.Contains(x, y))
        return -1;
    int row = m_top + (y - rows.y) / RowHeight();
    return row < int(m_rows.size()) ? row : -1;
}

void DialogTable::Draw(PixelCanvas& canvas, bool focused)
{
    DrawSunkenField(canvas, m_rect, DialogColours::kWindow);
    DialogRect inner = m_rect.Inset(2);
    DialogRect oldClip = canvas.Clip();
    // At least 1 so that shares adding up to 0 do not divide by zero.
    int total = std::max(1, std::accumulate(m_shares.begin(), m_shares.end(), 0));
    std::vector<int> lefts;
    int x = inner.x;
    for (int share : m_shares) {
        lefts.push_back(x);
        x += inner.width * share / total;
    }
    // The closing edge is the field's own, so the last column takes what rounding lost: width 100
    // in three equal shares gives edges 0, 33, 66 and 100.
    lefts.push_back(inner.Right());
    auto drawCells = [&](const std::vector<std::u32string>& cells, int y, DialogColour colour) {
        for (size_t column = 0; column < cells.size() && column + 1 < lefts.size(); ++column) {
            DialogRect cell { lefts[column] + 4, y, lefts[column + 1] - lefts[column] - 8, RowHeight() };
            canvas.SetClip(cell.Intersect(inner).Intersect(oldClip));
            canvas.DrawText(cell.x, y + 2, cells[column], colour);
        }
        canvas.SetClip(oldClip);
    };

    // The header, as raised buttons.
    for (size_t column = 0; column < m_titles.size(); ++column) {
        DialogRect head { lefts[column], inner.y, lefts[column + 1] - lefts[column], RowHeight() };
        canvas.SetClip(head.Intersect(oldClip));
        DrawButtonFace(canvas, head, false, false);
        canvas.SetClip(oldClip);
    }
    drawCells(m_titles, inner.y, DialogColours::kText);

    DialogRect rows = RowsRect();
    if (m_rows.empty()) {
        canvas.SetClip(rows.Intersect(oldClip));
        canvas.DrawText(rows.x + 4, rows.y + 4, m_empty, DialogColours::kGreyText);
        canvas.SetClip(oldClip);
    }
    int visible = VisibleRows();
    for (int i = 0; i < visible && m_top + i < int(m_rows.size()); ++i) {
        int index = m_top + i;
        int y = rows.y + i * RowHeight();
        DialogRect line { rows.x, y, rows.width, RowHeight() };
        bool selected = index == m_selection;
        if (selected) {
            canvas.SetClip(line.Intersect(oldClip));
            canvas.Fill(line, DialogColours::kSelection);
            canvas.SetClip(oldClip);
        }
        drawCells(m_rows[size_t(index)], y, selected ? DialogColours::kSelectionText : DialogColours::kText);
        if (selected && focused)
            canvas.FocusFrame(line, DialogColours::kSelectionText);
    }
}

bool DialogTable::OnKey(const DialogKeyEvent& event)
{
    // One row less than fits, so that a row stays in view when a page step scrolls.
    int page = std::max(1, VisibleRows() - 1);
    switch (event.key) {
    case DialogKey::Up:
        SetSelection(m_selection - 1);
        return true;
    case DialogKey::Down:
        SetSelection(m_selection + 1);
        return true;
    case DialogKey::PageUp:
        SetSelection(m_selection - page);
        return true;
    case DialogKey::PageDown:
        SetSelection(m_selection + page);
        return true;
    case DialogKey::Home:
        SetSelection(0);
        return true;
    case DialogKey::End:
        SetSelection(int(m_rows.size()) - 1);
        return true;
    case DialogKey::Enter:
        if (m_selection < 0)
            return false;
        Form()->End(m_activate);
        return true;
    case DialogKey::Delete:
        if (m_selection >= 0)
            Form()->End(m_delete);
        return true;
    default:
        return false;
    }
}

void DialogTable::OnMouseDown(int x, int y)
{
    int row = RowAt(x, y);
    if (row >= 0)
        SetSelection(row);
}

void DialogTable::OnDoubleClick(int x, int y)
{
    int row = RowAt(x, y);
    if (row >= 0) {
        // Selected first, as the command carries no row number.
        SetSelection(row);
        Form()->End(m_activate);
    }
}

void DialogTable::OnWheel(int steps)
{
    int count = int(m_rows.size());
    // A positive step scrolls towards the first row; the selection may go out of view.
    m_top = std::clamp(m_top - steps, 0, std::max(0, count - VisibleRows()));
    Invalidate();
}

} // namespace KOLVO
