#pragma once

#include "core/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO {

struct DialogRect {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }
    DialogRect Inset(int by) const { return { x + by, y + by, width - 2 * by, height - 2 * by }; }
    DialogRect Intersect(const DialogRect& other) const;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// 0xRRGGBB.
using DialogColour = uint32_t;

// The colours of the classic three-dimensional dialog look.
namespace DialogColours {
constexpr DialogColour kFace = 0xD4D0C8;
constexpr DialogColour kHighlight = 0xFFFFFF;
constexpr DialogColour kLight = 0xE8E6E2;
constexpr DialogColour kShadow = 0x808080;
constexpr DialogColour kDarkShadow = 0x404040;
constexpr DialogColour kWindow = 0xFFFFFF;
constexpr DialogColour kText = 0x000000;
constexpr DialogColour kSelection = 0x0A246A;
constexpr DialogColour kSelectionText = 0xFFFFFF;
constexpr DialogColour kGreyText = 0x808080;
} // namespace DialogColours

// One rasterised glyph: an 8-bit coverage mask placed relative to the pen
// on the baseline.
struct DialogGlyph {
    int width { 0 };
    int height { 0 };
    int left { 0 };
    int top { 0 };
    int advance { 0 };
    std::vector<uint8_t> coverage;
};

// Where the dialogs get their glyphs from (a FreeType face in the program, a
// box font in tests). Owned by whoever draws; the canvas borrows it.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual int Ascent() const = 0;
    virtual int LineHeight() const = 0;
    // The glyph of a code point; a missing one comes back as the face's
    // replacement glyph or an empty one with an advance.
    virtual const DialogGlyph& Glyph(char32_t codePoint) = 0;
};

// The code points of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::u32string CodePoints(const String& text);

// A 32-bit XRGB picture the dialogs draw into; the window shows it as it is.
// Owned by the dialog host; borrows the glyph source.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, GlyphSource& glyphs);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t Pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    GlyphSource& Glyphs() { return m_glyphs; }

    // Drawing stays inside the clip; the clip never leaves the canvas.
    void SetClip(const DialogRect& clip);
    void ResetClip();
    const DialogRect& Clip() const { return m_clip; }

    void Fill(const DialogRect& rect, DialogColour colour);
    // A one-pixel frame: top and left in the first colour, bottom and right
    // in the second.
    void Frame(const DialogRect& rect, DialogColour topLeft, DialogColour bottomRight);
    // A dotted one-pixel frame, as keyboard focus is shown.
    void FocusFrame(const DialogRect& rect, DialogColour colour);
    // Draws one line of text with its top at y; returns the pen's end.
    int DrawText(int x, int y, const std::u32string& text, DialogColour colour);
    int TextWidth(const std::u32string& text);

private:
    void BlendGlyph(const DialogGlyph& glyph, int penX, int baseline, DialogColour colour);

    int m_width;
    int m_height;
    DialogRect m_clip;
    std::vector<uint32_t> m_pixels;
    GlyphSource& m_glyphs;
};

// Breaks text into lines no wider than the width: line feeds, carriage
// returns and their pairs end lines, lines break after blanks, and a word wider
// than the width is broken between characters, as an edit control does.
std::vector<std::u32string> WrapText(const std::u32string& text, int width, GlyphSource& glyphs);
int TextWidth(const std::u32string& text, GlyphSource& glyphs);

} // namespace KOLVO
