#pragma once

#include "core/RefPointer.h"
#include "render/BaseFont.h"

#include <memory>
#include <string>

namespace KOLVO {

class FreeTypeLibrary;
struct FontFileMatch;

// A font drawn with FreeType: one face at one cell height in one colour,
// with its rendered glyphs cached. Made by the FreeType font factory; it
// holds the FreeType library it was opened with by reference and owns its
// face and glyph cache.
class FreeTypeFont : public BaseFont {
public:
    // Opens the matched face at a cell height in pixels (0: the default
    // height), slanting or emboldening its glyphs as the match says; null
    // when the file is not a font.
    static FreeTypeFont* Open(
        ControlManager* manager, FreeTypeLibrary* library, const FontFileMatch& match, uint32_t cellHeight);
    ~FreeTypeFont() override;

    // Each component is clamped to [0, 1]; alpha is kept but not drawn.
    void SetColour(const Colour& colour);
    Colour GetColour() const { return m_colour; }
    uint32_t CellHeight() const;
    // The family the face calls itself, for checks and traces.
    std::string FamilyName() const;
    // Whether the text comes out bold or italic, made or the face's own.
    bool IsBold() const;
    bool IsItalic() const;

    int32_t LineHeight() override;
    int32_t Advance(char32_t character) override;
    void DrawLine(
        const BitmapInfo& target, std::u16string_view line, int32_t x, int32_t y, const IntRect& clip) override;

    // The height used when a description gives none.
    static constexpr uint32_t kDefaultCellHeight = 16;

private:
    struct Face;
    FreeTypeFont(ControlManager* manager, std::unique_ptr<Face> face);

    std::unique_ptr<Face> m_face;
    Colour m_colour { 0, 0, 0, 1 };
};

} // namespace KOLVO
