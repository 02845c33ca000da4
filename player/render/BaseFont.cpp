/*
 * Breaks text into lines and works out where they go, leaving line height and glyph drawing to the
 * derived font. Layout sizes the text through Measure and yields a rect and an alignment flag;
 * Draw takes both and breaks the range again, since no lines are kept between calls. Each of these
 * three holds the font's lock while it runs.
 */
#include "render/BaseFont.h"

#include <algorithm>

namespace KOLVO {

BaseFont::BaseFont(ControlManager* manager)
    : m_manager(manager)
{
}

std::u16string_view BaseFont::Range(const String& text, uint32_t start, int32_t count)
{
    // For "hello", start 1 and count 3 give "ell"; a start at or past the end gives an empty view.
    // The view points into text, which must outlive it.
    std::u16string_view view = text.View();
    if (start >= view.size())
        return {};
    view.remove_prefix(start);
    if (count >= 0 && uint32_t(count) < view.size())
        view = view.substr(0, uint32_t(count));
    return view;
}

void BaseFont::Measure(Size& out, const String& text, float width, uint32_t start, int32_t count)
{
    ObjectLock guard(*this);
    BasicArray<TextLine> lines;
    BreakTextLines(Range(text, start, count), IntRect::Truncate(width), *this, lines);
    int32_t widest = 0;
    for (const TextLine& line : lines)
        widest = std::max(widest, line.width);
    out = { float(widest), float(int64_t(lines.size()) * LineHeight()) };
}

float BaseFont::Layout(IntRect& textRect, uint32_t& formatFlags, const String& text, uint32_t start, int32_t count,
    const Rect& box, uint32_t vertical, uint32_t horizontal)
{
    ObjectLock guard(*this);
    Size measured;
    // Measure takes the lock again while Layout holds it, so the lock has to be re-entrant.
    Measure(measured, text, float(IntRect::Truncate(box.right - box.left)), start, count);
    float height = measured.height;
    switch (horizontal) {
    case kAlignRight:
        formatFlags = kTextFormatRight;
        break;
    case kAlignCenter:
    case kAlignJustified:
        // Justified text was always drawn centred.
        formatFlags = kTextFormatCentre;
        break;
    default:
        formatFlags = kTextFormatLeft;
        break;
    }
    float top = box.top;
    float bottom = top + height;
    if (vertical == kAlignBottom) {
        top = box.bottom - height;
        bottom = box.bottom;
    } else if (vertical == kAlignMiddle) {
        // A box from 10 to 50 with text 20 high gives top 20 and bottom 40; text taller than the
        // box starts above it.
        top = box.top + (box.bottom - box.top - height) * 0.5f;
        bottom = top + height;
    }
    textRect = { IntRect::Truncate(box.left), IntRect::Truncate(top), IntRect::Truncate(box.right),
        IntRect::Truncate(bottom) };
    return bottom;
}

bool BaseFont::Draw(const BitmapInfo& target, const String& text, uint32_t start, int32_t count,
    const IntRect& textRect, uint32_t formatFlags, const IntRect& clip)
{
    ObjectLock guard(*this);
    // Nothing is drawn outside the text rect, as the original's drawing
    // clipped to its formatting rect.
    IntRect area { std::max(clip.left, textRect.left), std::max(clip.top, textRect.top),
        std::min(clip.right, textRect.right), std::min(clip.bottom, textRect.bottom) };
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, IntRect::Truncate(target.width));
    area.bottom = std::min(area.bottom, IntRect::Truncate(target.height));
    if (area.IsEmpty() || !target.pixels)
        return true;
    std::u16string_view range = Range(text, start, count);
    BasicArray<TextLine> lines;
    // Breaks at the text rect's width, not the clipped area's, so a partial repaint keeps the same
    // lines.
    BreakTextLines(range, textRect.Width(), *this, lines);
    int32_t lineHeight = LineHeight();
    int64_t y = textRect.top;
    for (const TextLine& line : lines) {
        if (y >= area.bottom)
            break;
        if (y + lineHeight > area.top && line.end > line.start) {
            int64_t x = textRect.left;
            if (formatFlags == kTextFormatRight)
                x = int64_t(textRect.right) - line.width;
            else if (formatFlags == kTextFormatCentre)
                x = textRect.left + (int64_t(textRect.Width()) - line.width) / 2;
            DrawLine(target, range.substr(line.start, line.end - line.start), int32_t(x), int32_t(y), area);
        }
        y += lineHeight;
    }
    return true;
}

} // namespace KOLVO
