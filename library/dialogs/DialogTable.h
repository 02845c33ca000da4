#pragma once

#include "core/Containers.h"
#include "dialogs/DialogControl.h"

#include <vector>

namespace KOLVO {

// A list of rows in columns under a header, one row selected, as a
// report-view list shows them: arrows, Page Up and Down, Home and End move
// the selection, Enter and a double click end the dialog with the activate
// command, Delete with the delete command. Owned by its form.
class DialogTable : public DialogControl {
public:
    DialogTable(const DialogRect& rect, int lineHeight, int activateCommand, int deleteCommand);

    // Column titles and their share of the width (the shares need not add
    // up to anything in particular).
    void SetColumns(const BasicArray<String>& titles, const std::vector<int>& shares);
    // Shown where the rows go while there are none.
    void SetEmptyText(const String& text) { m_empty = CodePoints(text); }
    // Replaces the rows; the selection stays on the same index where it can.
    void SetRows(const BasicArray<BasicArray<String>>& rows);
    size_t RowCount() const { return m_rows.size(); }
    // -1 when there are no rows.
    int Selection() const { return m_selection; }
    void SetSelection(int index);
    // The row under a point, or -1.
    int RowAt(int x, int y) const;

    void Draw(PixelCanvas& canvas, bool focused) override;
    bool OnKey(const DialogKeyEvent& event) override;
    void OnMouseDown(int x, int y) override;
    void OnDoubleClick(int x, int y) override;
    void OnWheel(int steps) override;

private:
    int RowHeight() const { return m_lineHeight + 4; }
    int VisibleRows() const;
    DialogRect RowsRect() const;
    void Reveal();

    std::vector<std::u32string> m_titles;
    std::vector<int> m_shares;
    std::vector<std::vector<std::u32string>> m_rows;
    std::u32string m_empty;
    int m_lineHeight;
    int m_activate;
    int m_delete;
    int m_selection { -1 };
    int m_top { 0 };
};

} // namespace KOLVO
