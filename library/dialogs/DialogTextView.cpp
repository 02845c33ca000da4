/*
 * Wraps the text once, when built, and from then on shows a window of lines starting at m_top.
 * Keys, wheel and scroll bar move it through ScrollTo(), which keeps it between 0 and MaxTop().
 * The bar's parts are worked out from the field's rectangle and m_top whenever needed, so drawing
 * and mouse hits agree. A thumb drag runs from OnMouseDown() through OnMouseMove() to OnMouseUp()
 * and relies on the form sending the moves to the pressed control.
 */
#include "dialogs/DialogTextView.h"

#include <algorithm>

namespace KOLVO {

namespace {

constexpr int kFrame = 2;
constexpr int kMargin = 3;
constexpr int kWheelLines = 3;

int BarWidth(int lineHeight)
{
    return std::max(12, lineHeight);
}

} // namespace

DialogTextView::DialogTextView(const DialogRect& rect, const String& text, GlyphSource& glyphs)
    : DialogControl(rect)
    , m_lineHeight(std::max(1, glyphs.LineHeight()))
{
    // Assigned here and not in the initializer list: TextRect() needs m_lineHeight, which is
    // declared after m_lines and so initialized later.
    m_lines = WrapText(CodePoints(text), TextRect().width, glyphs);
}

DialogRect DialogTextView::BarRect() const
{
    DialogRect inner = m_rect.Inset(kFrame);
    int width = BarWidth(m_lineHeight);
    return { inner.Right() - width, inner.y, width, inner.height };
}

DialogRect DialogTextView::TextRect() const
{
    DialogRect inner = m_rect.Inset(kFrame);
    // The bar's width is taken off even when nothing scrolls, as the wrapping has to be done
    // before the line count is known.
    return { inner.x + kMargin, inner.y + 1, inner.width - BarWidth(m_lineHeight) - 2 * kMargin, inner.height - 2 };
}

DialogRect DialogTextView::UpArrowRect() const
{
    DialogRect bar = BarRect();
    // Square while the bar has room; a bar 16 wide and 20 high gives each arrow 10, so that they
    // do not overlap and the track has height 0.
    return { bar.x, bar.y, bar.width, std::min(bar.width, bar.height / 2) };
}

DialogRect DialogTextView::DownArrowRect() const
{
    DialogRect bar = BarRect();
    int height = std::min(bar.width, bar.height / 2);
    return { bar.x, bar.Bottom() - height, bar.width, height };
}

DialogRect DialogTextView::TrackRect() const
{
    DialogRect up = UpArrowRect();
    DialogRect down = DownArrowRect();
    return { up.x, up.Bottom(), up.width, down.y - up.Bottom() };
}

int DialogTextView::VisibleLines() const
{
    return std::max(1, TextRect().height / m_lineHeight);
}

int DialogTextView::MaxTop() const
{
    return std::max(0, LineCount() - VisibleLines());
}

void DialogTextView::ScrollTo(int top)
{
    top = std::clamp(top, 0, MaxTop());
    if (top != m_top) {
        m_top = top;
        Invalidate();
    }
}

DialogRect DialogTextView::ThumbRect() const
{
    DialogRect track = TrackRect();
    // Text that fits has no thumb; this also keeps the division by MaxTop() below from dividing by
    // zero.
    if (MaxTop() == 0)
        return {};
    int total = LineCount();
    int height = std::max(std::min(8, track.height), track.height * VisibleLines() / total);
    int y = track.y + int(int64_t(track.height - height) * m_top / MaxTop());
    return { track.x, y, track.width, height };
}

bool DialogTextView::OnKey(const DialogKeyEvent& event)
{
    switch (event.key) {
    case DialogKey::Up:
        ScrollTo(m_top - 1);
        return true;
    case DialogKey::Down:
        ScrollTo(m_top + 1);
        return true;
    case DialogKey::PageUp:
        ScrollTo(m_top - std::max(1, VisibleLines() - 1));
        return true;
    case DialogKey::PageDown:
        ScrollTo(m_top + std::max(1, VisibleLines() - 1));
        return true;
    case DialogKey::Home:
        ScrollTo(0);
        return true;
    case DialogKey::End:
        ScrollTo(MaxTop());
        return true;
    default:
        return false;
    }
}

void DialogTextView::OnMouseDown(int x, int y)
{
    if (!BarRect().Contains(x, y))
        return;
    if (UpArrowRect().Contains(x, y)) {
        ScrollTo(m_top - 1);
        return;
    }
    if (DownArrowRect().Contains(x, y)) {
        ScrollTo(m_top + 1);
        return;
    }
    DialogRect thumb = ThumbRect();
    if (thumb.IsEmpty())
        return;
    if (thumb.Contains(x, y)) {
        m_dragOffset = y - thumb.y;
        return;
    }
    int page = std::max(1, VisibleLines() - 1);
    ScrollTo(y < thumb.y ? m_top - page : m_top + page);
}

void DialogTextView::OnMouseMove(int x, int y)
{
    if (m_dragOffset < 0)
        return;
    DialogRect track = TrackRect();
    DialogRect thumb = ThumbRect();
    int range = track.height - thumb.height;
    if (range <= 0)
        return;
    // The reverse of ThumbRect(), rounded to the nearest line: with a range of 240 and MaxTop()
    // 80, position 122 gives (9760 + 120) / 240 = 41. The clamp holds the thumb at an end when the
    // pointer goes past it.
    int position = std::clamp(y - m_dragOffset - track.y, 0, range);
    ScrollTo(int((int64_t(position) * MaxTop() + range / 2) / range));
}

void DialogTextView::OnMouseUp(int x, int y)
{
    m_dragOffset = -1;
}

void DialogTextView::OnWheel(int steps)
{
    ScrollTo(m_top - steps * kWheelLines);
}

void DialogTextView::Draw(PixelCanvas& canvas, bool focused)
{
    DrawSunkenField(canvas, m_rect, DialogColours::kWindow);
    DialogRect text = TextRect();
    DialogRect oldClip = canvas.Clip();
    canvas.SetClip(text.Intersect(oldClip));
    int rows = VisibleLines();
    for (int row = 0; row < rows && m_top + row < LineCount(); ++row)
        canvas.DrawText(text.x, text.y + row * m_lineHeight, m_lines[size_t(m_top + row)], DialogColours::kText);
    // Restored before the focus frame, which reaches outside the text rectangle and would be cut.
    canvas.SetClip(oldClip);
    if (focused)
        canvas.FocusFrame({ text.x - 2, text.y - 1, text.width + 4, text.height + 2 }, DialogColours::kShadow);

    // The scroll bar: a dotted track, two arrow buttons and the thumb.
    DialogRect bar = BarRect();
    canvas.Fill(bar, DialogColours::kLight);
    bool scrolls = MaxTop() > 0;
    for (const DialogRect& box : { UpArrowRect(), DownArrowRect() }) {
        canvas.Fill(box, DialogColours::kFace);
        canvas.Frame(box, DialogColours::kHighlight, DialogColours::kDarkShadow);
        canvas.Frame(box.Inset(1), DialogColours::kLight, DialogColours::kShadow);
        bool down = box.y != bar.y;
        int size = std::max(2, box.width / 4);
        int cx = box.x + box.width / 2;
        int cy = box.y + box.height / 2 - size / 2;
        DialogColour colour = scrolls ? DialogColours::kText : DialogColours::kGreyText;
        // Stacks rows 1, 3, 5 and 7 wide for a box 16 wide, and the reverse for the down arrow.
        for (int r = 0; r < size; ++r) {
            int half = down ? size - 1 - r : r;
            canvas.Fill({ cx - half, cy + r, 2 * half + 1, 1 }, colour);
        }
    }
    DialogRect thumb = ThumbRect();
    if (!thumb.IsEmpty()) {
        canvas.Fill(thumb, DialogColours::kFace);
        canvas.Frame(thumb, DialogColours::kHighlight, DialogColours::kDarkShadow);
        canvas.Frame(thumb.Inset(1), DialogColours::kLight, DialogColours::kShadow);
    }
}

} // namespace KOLVO
