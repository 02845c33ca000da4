/*
 * Splits UTF-16 text into lines, first at line ends and then, within a paragraph, by width.
 * BreakTextLines finds the paragraphs and BreakParagraph measures their characters through the
 * caller's GlyphAdvances. Lines are index ranges into the text with an exclusive end.
 */
#include "render/DrawTextLayout.h"

namespace KOLVO {

// The index must lie inside the text. A lone surrogate comes back as itself with length 1.
char32_t DecodeTextUnit(std::u16string_view text, uint32_t index, uint32_t& length)
{
    char16_t unit = text[index];
    if (unit >= 0xD800 && unit < 0xDC00 && index + 1 < text.size()) {
        char16_t low = text[index + 1];
        if (low >= 0xDC00 && low < 0xE000) {
            length = 2;
            // For 0xD83D 0xDE00: 0x10000 + 0xF400 + 0x200 = 0x1F600.
            return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
        }
    }
    length = 1;
    return unit;
}

namespace {

uint32_t SkipSpaces(std::u16string_view text, uint32_t index, uint32_t end)
{
    while (index < end && text[index] == u' ')
        ++index;
    return index;
}

void BreakParagraph(std::u16string_view text, uint32_t start, uint32_t end, int32_t width, GlyphAdvances& advances,
    BasicArray<TextLine>& out)
{
    uint32_t lineStart = start;
    for (;;) {
        int32_t lineWidth = 0;
        // The start of the last run of spaces that follows a word, and the
        // width of the line before it.
        int64_t lastBreak = -1;
        int32_t widthAtBreak = 0;
        uint32_t index = lineStart;
        bool wrapped = false;
        while (index < end) {
            uint32_t length = 1;
            char32_t character = DecodeTextUnit(text, index, length);
            int32_t advance = advances.Advance(character);
            if (character == U' ' && index > lineStart && text[index - 1] != u' ') {
                lastBreak = index;
                widthAtBreak = lineWidth;
            }
            // A line takes at least one character however narrow the width, or the loop would not
            // advance. A width of zero or less turns wrapping off.
            if (width > 0 && index > lineStart && int64_t(lineWidth) + advance > width) {
                uint32_t next;
                if (lastBreak >= 0) {
                    // With advances of 10 and width 35, "ab cd" overflows at d; the line is "ab",
                    // width 20, and the next starts at c.
                    out.push_back({ lineStart, uint32_t(lastBreak), widthAtBreak });
                    next = SkipSpaces(text, uint32_t(lastBreak), end);
                } else {
                    out.push_back({ lineStart, index, lineWidth });
                    next = character == U' ' ? SkipSpaces(text, index, end) : index;
                }
                // Spaces left over at the paragraph's end make no line of their own.
                if (next >= end)
                    return;
                lineStart = next;
                wrapped = true;
                break;
            }
            lineWidth += advance;
            index += length;
        }
        if (!wrapped) {
            out.push_back({ lineStart, end, lineWidth });
            return;
        }
    }
}

} // namespace

void BreakTextLines(std::u16string_view text, int32_t width, GlyphAdvances& advances, BasicArray<TextLine>& out)
{
    out.clear();
    uint32_t size = uint32_t(text.size());
    uint32_t position = 0;
    while (position < size) {
        uint32_t end = position;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (end == position)
            out.push_back({ position, position, 0 });
        else
            BreakParagraph(text, position, end, width, advances, out);
        if (end >= size)
            break;
        // A CR LF pair counts as one line end. "a\n" gives one line, while "a\n\nb" gives three,
        // the middle one empty.
        position = end + ((text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ? 2 : 1);
    }
}

} // namespace KOLVO
