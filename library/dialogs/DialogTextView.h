#pragma once

#include "dialogs/DialogControl.h"

#include <vector>

namespace KOLVO {

// A read-only, multi-line text field with a vertical scroll bar: the text
// wrapped to the field's width, scrolled by line, page, wheel, the bar's
// arrows, its track and its thumb. Owned by its form; borrows the glyph
// source it wraps with for its lifetime.
class DialogTextView : public DialogControl {
public:
    DialogTextView(const DialogRect& rect, const String& text, GlyphSource& glyphs);

    int LineCount() const { return int(m_lines.size()); }
    const std::vector<std::u32string>& Lines() const { return m_lines; }
    int TopLine() const { return m_top; }
    int VisibleLines() const;
    int MaxTop() const;
    void ScrollTo(int top);

    // The scroll bar's parts, for drawing and for the mouse.
    DialogRect BarRect() const;
    DialogRect UpArrowRect() const;
    DialogRect DownArrowRect() const;
    DialogRect ThumbRect() const;

    void Draw(PixelCanvas& canvas, bool focused) override;
    bool OnKey(const DialogKeyEvent& event) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnWheel(int steps) override;

private:
    DialogRect TextRect() const;
    DialogRect TrackRect() const;

    std::vector<std::u32string> m_lines;
    int m_lineHeight;
    int m_top { 0 };
    // Thumb dragging: the pointer's offset into the thumb, or -1.
    int m_dragOffset { -1 };
};

} // namespace KOLVO
