/*
 * Checks line breaking, alignment and vertical placement with a font of fixed widths, so that
 * expected positions can be worked out by hand. Lines runs the line breaker alone, while the other
 * layout tests go through BaseFont's Layout, Draw and Measure. GridFont supplies the widths and,
 * in place of painting, records what it is asked to draw. A last test covers the language chosen
 * for a character set.
 */
#include "fonts/FontconfigFontMatch.h"
#include "render/BaseFont.h"
#include "render/DrawTextLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

// Copies the view first, because a view need not end in a terminator and String is built from a
// pointer here.
std::string Utf8(std::u16string_view text)
{
    return String(std::u16string(text).c_str()).ToUtf8();
}

// Every character 10 pixels wide, spaces 5, lines 10 high; Draw records
// where each line starts.
class GridFont : public BaseFont {
public:
    GridFont()
        : BaseFont(nullptr)
    {
    }
    int32_t Advance(char32_t c) override { return c == U' ' ? 5 : 10; }
    int32_t LineHeight() override { return 10; }
    void DrawLine(const BitmapInfo&, std::u16string_view line, int32_t x, int32_t y, const IntRect&) override
    {
        drawn.push_back(Utf8(line) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    // Hands the font itself to BreakTextLines as the source of character widths.
    GlyphAdvances& Advances() { return *this; }
    std::vector<std::string> drawn;
};

// Writes the lines as text:width joined by "|". An empty line still yields ":0", so it stays
// visible in the result. A width of 0 means no limit.
std::string Lines(const char16_t* text, int32_t width)
{
    RefPointer<GridFont> font(new GridFont);
    BasicArray<TextLine> lines;
    std::u16string_view view(text);
    BreakTextLines(view, width, font->Advances(), lines);
    std::string out;
    for (const TextLine& line : lines) {
        if (!out.empty())
            out += "|";
        out += Utf8(view.substr(line.start, line.end - line.start)) + ":" + std::to_string(line.width);
    }
    return out;
}

// "ab cd" measures 10 + 10 + 5 + 10 + 10 = 45, so it fits at 45 and breaks at 44. Spaces at a
// break belong to neither line and don't count in the widths, however many there are. In "x
// abcdefg" the long word starts on a new line before it is cut up.
TEST(TextLayout, LineBreaking)
{
    struct Case {
        const char16_t* text;
        int32_t width;
        const char* lines;
    };
    const Case cases[] = {
        { u"ab cd", 0, "ab cd:45" },
        { u"ab cd", 45, "ab cd:45" },
        { u"ab cd", 44, "ab:20|cd:20" },
        { u"ab   cd", 30, "ab:20|cd:20" },
        // A word wider than the box breaks where it stops fitting.
        { u"abcdefg", 30, "abc:30|def:30|g:10" },
        { u"x abcdefg", 30, "x:10|abc:30|def:30|g:10" },
        // Every line keeps one character, however narrow the box.
        { u"ab", 5, "a:10|b:10" },
        // CR, LF and CR LF end lines; one at the very end adds none.
        { u"a\rb\nc\r\nd", 0, "a:10|b:10|c:10|d:10" },
        { u"a\n\nb", 0, "a:10|:0|b:10" },
        { u"a\n", 0, "a:10" },
        // No prefix processing: an ampersand is a character like any other.
        { u"&File", 0, "&File:50" },
        { u"", 40, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << String(c.text).ToUtf8() << " at " << c.width;
}

TEST(TextLayout, AlignmentPlacesEachLine)
{
    struct Case {
        uint32_t horizontal;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        { 0, { "ab@0,0", "abcd@0,10" } },
        { 1, { "ab@80,0", "abcd@60,10" } },
        { 2, { "ab@40,0", "abcd@30,10" } },
        // Justified text is drawn centred.
        { 3, { "ab@40,0", "abcd@30,10" } },
    };
    for (const Case& c : cases) {
        RefPointer<GridFont> held(new GridFont);
        GridFont& font = *held;
        IntRect rect;
        uint32_t flags = 0;
        String text(u"ab\nabcd");
        // Returns the height of two lines of 10, and fills the rect and flags that Draw needs
        // below.
        float bottom = font.Layout(rect, flags, text, 0, -1, { 0, 0, 100, 50 }, 0, c.horizontal);
        EXPECT_EQ(bottom, 20);
        std::vector<uint8_t> pixels(100 * 50 * 4);
        BitmapInfo target;
        target.pixels = pixels.data();
        target.width = 100;
        target.height = 50;
        target.pitch = 400;
        ASSERT_TRUE(font.Draw(target, text, 0, -1, rect, flags, { 0, 0, 100, 50 }));
        EXPECT_EQ(font.drawn, c.drawn) << c.horizontal;
    }
}

TEST(TextLayout, VerticalPlacementAndRanges)
{
    RefPointer<GridFont> held(new GridFont);
    GridFont& font = *held;
    struct Case {
        uint32_t vertical;
        int32_t top;
        int32_t bottom;
    };
    // Two lines of 10 in a box of 45 from 5.
    const Case cases[] = { { 0, 5, 25 }, { 1, 30, 50 }, { 2, 17, 37 } };
    for (const Case& c : cases) {
        IntRect rect;
        uint32_t flags = 0;
        font.Layout(rect, flags, String(u"a\nb"), 0, -1, { 0, 5, 100, 50 }, c.vertical, 0);
        EXPECT_EQ(rect.top, c.top) << c.vertical;
        EXPECT_EQ(rect.bottom, c.bottom) << c.vertical;
    }
    Size size;
    // Start 3 and length 3 pick "yyy", 30 wide; start 7 with length -1 runs to the end and picks
    // "zz", 20 wide.
    font.Measure(size, String(u"xx yyy zz"), 0, 3, 3);
    EXPECT_EQ(size, (Size { 30, 10 }));
    font.Measure(size, String(u"xx yyy zz"), 0, 7, -1);
    EXPECT_EQ(size, (Size { 20, 10 }));
}

// Sets 0 and 1 name no script and must give an empty string, not null: EXPECT_STREQ treats the two
// as different.
TEST(TextLayout, CharacterSetsNameTheirScripts)
{
    struct Case {
        uint32_t characterSet;
        const char* language;
    };
    const Case cases[]
        = { { 0, "" }, { 1, "" }, { 128, "ja" }, { 204, "ru" }, { 161, "el" }, { 238, "cs" }, { 177, "he" } };
    for (const Case& c : cases)
        EXPECT_STREQ(CharacterSetLanguage(c.characterSet), c.language) << c.characterSet;
}

} // namespace
