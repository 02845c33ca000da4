/*
 * Turns a font name and pixel size into cached greyscale glyphs. Create resolves the name through
 * fontconfig, opens the file with FreeType and works out whole-pixel line metrics, giving back a
 * source only when each of these steps succeeded. Glyph then renders a character at its first
 * request and answers later ones from the map kept beside the face.
 */
#include "dialogs/FreeTypeGlyphSource.h"

#include "fonts/FontconfigFontMatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <unordered_map>

namespace KOLVO {

struct FreeTypeGlyphSource::Face {
    FT_Library library { nullptr };
    FT_Face face { nullptr };
    std::string path;
    int ascent { 0 };
    int lineHeight { 0 };
    std::unordered_map<char32_t, DialogGlyph> glyphs;

    // The face goes before the library that made it, since FT_Done_FreeType also destroys its
    // remaining faces. The null checks let the early returns of Create drop a half-built Face.
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::unique_ptr<FreeTypeGlyphSource> FreeTypeGlyphSource::Create(const std::string& families, int pixelSize)
{
    auto face = std::make_unique<Face>();
    FontFileMatch match;
    if (!MatchFontName(families, match))
        return nullptr;
    face->path = match.file;
    if (FT_Init_FreeType(&face->library) != 0)
        return nullptr;
    if (FT_New_Face(face->library, face->path.c_str(), match.index, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixelSize)) != 0)
        return nullptr;
    const FT_Size_Metrics& metrics = face->face->size->metrics;
    // FreeType gives 26.6 fixed point, so adding 63 before the shift rounds up: 784 (12.25 pixels)
    // becomes 847 >> 6 = 13.
    face->ascent = int((metrics.ascender + 63) >> 6);
    face->lineHeight = int((metrics.height + 63) >> 6);
    if (face->lineHeight <= 0)
        face->lineHeight = pixelSize + pixelSize / 4;
    return std::unique_ptr<FreeTypeGlyphSource>(new FreeTypeGlyphSource(std::move(face)));
}

FreeTypeGlyphSource::FreeTypeGlyphSource(std::unique_ptr<Face> face)
    : m_face(std::move(face))
{
}

FreeTypeGlyphSource::~FreeTypeGlyphSource() = default;

int FreeTypeGlyphSource::Ascent() const
{
    return m_face->ascent;
}

int FreeTypeGlyphSource::LineHeight() const
{
    return m_face->lineHeight;
}

const std::string& FreeTypeGlyphSource::FilePath() const
{
    return m_face->path;
}

const DialogGlyph& FreeTypeGlyphSource::Glyph(char32_t codePoint)
{
    auto found = m_face->glyphs.find(codePoint);
    if (found != m_face->glyphs.end())
        return found->second;
    // The entry exists before loading, so a character that fails to load is not tried again.
    // References into an unordered_map survive later insertions, which keeps returned glyphs
    // valid.
    DialogGlyph& glyph = m_face->glyphs[codePoint];
    // Tabs show as blank space, as an edit control without tab stops shows them.
    char32_t shown = codePoint == U'\t' ? U' ' : codePoint;
    FT_Face face = m_face->face;
    if (FT_Load_Char(face, FT_ULong(shown), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.advance = int((face->glyph->advance.x + 32) >> 6);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    // A glyph without grey pixels, such as a space, keeps its advance but gets no coverage.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer)
        return glyph;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are copied singly because pitch may exceed the width, while coverage is packed
        // without gaps.
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.coverage.begin() + ptrdiff_t(y) * glyph.width);
    }
    return glyph;
}

} // namespace KOLVO
