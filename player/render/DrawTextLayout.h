#pragma once

#include "core/Containers.h"

#include <cstdint>
#include <string_view>

namespace KOLVO {

// One laid-out line: a range of UTF-16 units of the text and its width in
// pixels (spaces dropped at a word break are not counted).
struct TextLine {
    uint32_t start { 0 };
    uint32_t end { 0 };
    int32_t width { 0 };
};

// The horizontal advance of a character in whole pixels, as a font gives it.
class GlyphAdvances {
public:
    virtual ~GlyphAdvances() = default;
    virtual int32_t Advance(char32_t character) = 0;
};

// Breaks a text into lines as the original's text drawing did with word
// breaking, edit-control breaking and no prefix processing: CR, LF and CR LF
// end a line (a break at the very end adds none); with a width above 0,
// lines wrap at the last space that fits, the spaces at the break vanish,
// and a word wider than the width is broken at the character that does not
// fit (every line keeps at least one character). A width of 0 or less
// never wraps.
void BreakTextLines(std::u16string_view text, int32_t width, GlyphAdvances& advances, BasicArray<TextLine>& out);

// The code point at index (a surrogate pair gives one), and its length in
// units; an unpaired surrogate stands for itself.
char32_t DecodeTextUnit(std::u16string_view text, uint32_t index, uint32_t& length);

} // namespace KOLVO
