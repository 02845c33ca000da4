#pragma once

#include "dialogs/DialogControl.h"

#include <vector>

namespace KOLVO {

// A drop-down list (a combo box that only lists): a field showing the
// selected entry, and a list that opens below it. Owned by its form.
class DialogDropList : public DialogControl {
public:
    // The list opens down to at most listLimit (a y in the form); its rows
    // are one text line high.
    DialogDropList(const DialogRect& rect, int listLimit, int lineHeight);

    void AddEntry(const String& text) { m_entries.push_back(CodePoints(text)); }
    size_t EntryCount() const { return m_entries.size(); }
    // -1 when nothing is selected.
    int Selection() const { return m_selection; }
    void SetSelection(int index);
    bool IsOpen() const { return m_open; }
    // The entry row under a point of the open list, or -1.
    int RowAt(int x, int y) const;
    DialogRect ListRect() const;

    DialogRect Overlay() const override { return m_open ? ListRect() : DialogRect {}; }
    void Draw(PixelCanvas& canvas, bool focused) override;
    bool OnKey(const DialogKeyEvent& event) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnWheel(int steps) override;
    void OnFocusLost() override { Close(false); }

private:
    int RowHeight() const;
    int VisibleRows() const;
    void Open();
    void Close(bool commit);
    void MoveHighlight(int index);

    std::vector<std::u32string> m_entries;
    int m_listLimit;
    int m_selection { -1 };
    bool m_open { false };
    int m_highlight { -1 };
    int m_top { 0 };
    // The press that opened the list must not also pick from it.
    bool m_openedByPress { false };
    int m_lineHeight;
};

} // namespace KOLVO
