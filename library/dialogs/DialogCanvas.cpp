/*
 * Provides the software drawing surface of the dialogs and the text layout that goes with it.
 * Drawing ends in Fill or BlendGlyph, which cut their area to the clip; because SetClip keeps the
 * clip within the canvas, both can index m_pixels without further checks. Text arrives as UTF-16,
 * becomes code points in CodePoints, is split by WrapText and is drawn glyph by glyph. Measuring
 * and drawing use the same glyph advances, so a measured width matches where DrawText leaves the
 * pen.
 */
#include "dialogs/DialogCanvas.h"

#include <algorithm>

namespace KOLVO {

DialogRect DialogRect::Intersect(const DialogRect& other) const
{
    int left = std::max(x, other.x);
    int top = std::max(y, other.y);
    int right = std::min(Right(), other.Right());
    int bottom = std::min(Bottom(), other.Bottom());
    // Rectangles that don't meet give a size of zero, never a negative one: spans 0 to 10 and 20
    // to 30 give left 20, right 10 and so width 0.
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

std::u32string CodePoints(const String& text)
{
    std::u32string out;
    out.reserve(text.Length());
    for (uint32_t i = 0; i < text.Length(); ++i) {
        char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.Length() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200, which is U+1F600. The extra increment below skips the second half.
            out.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

// The clip and the pixel buffer are sized from the members, not the parameters, so they see the
// raised minimum of 1. This relies on m_width and m_height being declared before them.
PixelCanvas::PixelCanvas(int width, int height, GlyphSource& glyphs)
    : m_width(std::max(width, 1))
    , m_height(std::max(height, 1))
    , m_clip { 0, 0, m_width, m_height }
    , m_pixels(size_t(m_width) * size_t(m_height), DialogColours::kFace)
    , m_glyphs(glyphs)
{
}

void PixelCanvas::SetClip(const DialogRect& clip)
{
    m_clip = clip.Intersect({ 0, 0, m_width, m_height });
}

void PixelCanvas::ResetClip()
{
    m_clip = { 0, 0, m_width, m_height };
}

void PixelCanvas::Fill(const DialogRect& rect, DialogColour colour)
{
    DialogRect area = rect.Intersect(m_clip);
    for (int y = area.y; y < area.Bottom(); ++y) {
        uint32_t* row = m_pixels.data() + size_t(y) * size_t(m_width);
        std::fill(row + area.x, row + area.Right(), colour);
    }
}

// The bottom and right edges are drawn last, so the top right and bottom left corners take the
// second colour.
void PixelCanvas::Frame(const DialogRect& rect, DialogColour topLeft, DialogColour bottomRight)
{
    if (rect.IsEmpty())
        return;
    Fill({ rect.x, rect.y, rect.width, 1 }, topLeft);
    Fill({ rect.x, rect.y, 1, rect.height }, topLeft);
    Fill({ rect.x, rect.Bottom() - 1, rect.width, 1 }, bottomRight);
    Fill({ rect.Right() - 1, rect.y, 1, rect.height }, bottomRight);
}

void PixelCanvas::FocusFrame(const DialogRect& rect, DialogColour colour)
{
    // Dots fall on every second pixel counted from the rectangle's own corner, so the pattern
    // moves with the rectangle.
    for (int x = rect.x; x < rect.Right(); x += 2) {
        Fill({ x, rect.y, 1, 1 }, colour);
        Fill({ x, rect.Bottom() - 1, 1, 1 }, colour);
    }
    for (int y = rect.y; y < rect.Bottom(); y += 2) {
        Fill({ rect.x, y, 1, 1 }, colour);
        Fill({ rect.Right() - 1, y, 1, 1 }, colour);
    }
}

// Mixes a glyph into the picture by its coverage mask, which must hold height rows of width bytes
// without padding. The mask is indexed from the unclipped left and top, so a glyph whose first
// three rows are clipped away starts at mask row 3.
void PixelCanvas::BlendGlyph(const DialogGlyph& glyph, int penX, int baseline, DialogColour colour)
{
    int left = penX + glyph.left;
    int top = baseline - glyph.top;
    DialogRect area = DialogRect { left, top, glyph.width, glyph.height }.Intersect(m_clip);
    uint32_t sr = (colour >> 16) & 0xFF, sg = (colour >> 8) & 0xFF, sb = colour & 0xFF;
    for (int y = area.y; y < area.Bottom(); ++y) {
        const uint8_t* mask = glyph.coverage.data() + size_t(y - top) * size_t(glyph.width);
        uint32_t* row = m_pixels.data() + size_t(y) * size_t(m_width);
        for (int x = area.x; x < area.Right(); ++x) {
            uint32_t a = mask[x - left];
            if (!a)
                continue;
            uint32_t d = row[x];
            // Adding 127 before the division rounds to nearest. Black at coverage 128 over white
            // gives (0 + 255 * 127 + 127) / 255 = 127, and coverage 255 gives exactly the source
            // colour.
            uint32_t r = (sr * a + ((d >> 16) & 0xFF) * (255 - a) + 127) / 255;
            uint32_t g = (sg * a + ((d >> 8) & 0xFF) * (255 - a) + 127) / 255;
            uint32_t b = (sb * a + (d & 0xFF) * (255 - a) + 127) / 255;
            row[x] = (r << 16) | (g << 8) | b;
        }
    }
}

int PixelCanvas::DrawText(int x, int y, const std::u32string& text, DialogColour colour)
{
    int baseline = y + m_glyphs.Ascent();
    for (char32_t c : text) {
        const DialogGlyph& glyph = m_glyphs.Glyph(c);
        BlendGlyph(glyph, x, baseline, colour);
        x += glyph.advance;
    }
    return x;
}

int PixelCanvas::TextWidth(const std::u32string& text)
{
    return KOLVO::TextWidth(text, m_glyphs);
}

int TextWidth(const std::u32string& text, GlyphSource& glyphs)
{
    int width = 0;
    for (char32_t c : text)
        width += glyphs.Glyph(c).advance;
    return width;
}

namespace {

bool IsBreakBlank(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Wraps one paragraph (no line ends inside) into lines.
void WrapParagraph(const std::u32string& paragraph, int width, GlyphSource& glyphs, std::vector<std::u32string>& lines)
{
    size_t start = 0;
    size_t n = paragraph.size();
    if (n == 0) {
        // An empty paragraph still yields one line, which keeps blank lines in the text.
        lines.emplace_back();
        return;
    }
    while (start < n) {
        int used = 0;
        size_t end = start;
        size_t lastBreak = std::u32string::npos;
        while (end < n) {
            char32_t c = paragraph[end];
            int advance = glyphs.Glyph(c).advance;
            // Blanks may hang past the edge; they never force a break.
            if (IsBreakBlank(c)) {
                lastBreak = end;
                used += advance;
                ++end;
                continue;
            }
            // The first character of a line is accepted even when it is wider than the line;
            // without the test on end, the loop would never advance. With 10-pixel glyphs and
            // width 50, "ab cdef" stops at "e", while "abcdefg" has no blank and is cut after
            // "abcde".
            if (used + advance > width && end > start)
                break;
            used += advance;
            ++end;
        }
        if (end >= n) {
            lines.push_back(paragraph.substr(start));
            return;
        }
        size_t next;
        if (lastBreak != std::u32string::npos && lastBreak >= start) {
            // Break after the run of blanks that precedes the word that did not fit.
            size_t cut = lastBreak;
            // Drops the whole run of blanks, so "ab cdef" gives "ab" and then "cdef". When the
            // paragraph starts with blanks and its first word does not fit after them, the cut
            // reaches start and the line is empty.
            while (cut > start && IsBreakBlank(paragraph[cut - 1]))
                --cut;
            lines.push_back(paragraph.substr(start, cut - start));
            next = lastBreak + 1;
        } else {
            lines.push_back(paragraph.substr(start, end - start));
            next = end;
        }
        while (next < n && IsBreakBlank(paragraph[next]))
            ++next;
        start = next;
        if (start >= n)
            return;
    }
}

} // namespace

std::vector<std::u32string> WrapText(const std::u32string& text, int width, GlyphSource& glyphs)
{
    std::vector<std::u32string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find_first_of(U"\r\n", start);
        // Whatever follows the last line end is a paragraph too, even if empty: "a" plus a line
        // feed gives "a" and an empty line, and an empty text gives one empty line.
        WrapParagraph(
            text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start), width, glyphs, lines);
        if (end == std::u32string::npos)
            break;
        // CR LF is one line end, and so is CR CR LF, which an edit control
        // takes for a soft break.
        if (text.compare(end, 3, U"\r\r\n") == 0)
            end += 2;
        else if (text.compare(end, 2, U"\r\n") == 0)
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace KOLVO
