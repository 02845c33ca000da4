/*
 * Opens one font face at a pixel cell height, turns characters into 8-bit coverage images the
 * first time they are asked for, and draws lines of text from those images. Open builds a Face
 * holding the size, baseline and matrix. Advance and DrawLine both go through Face::Find, so
 * measured and drawn widths come from the same cached numbers. A cache miss loads through the
 * face's single glyph slot and changes the tables, which is why both callers take the object lock
 * first.
 */
#include "render/FreeTypeFont.h"

#include "fonts/FontconfigFontMatch.h"
#include "render/FreeTypeFontFactory.h"
#include "render/GlyphBlend.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace KOLVO {

namespace {

// The image's top-left corner lies left pixels right of the pen and top pixels above the baseline.
// Coverage is packed from the top row down, width bytes a row with no padding.
struct Glyph {
    int32_t advance { 0 };
    int32_t left { 0 };
    int32_t top { 0 };
    int32_t width { 0 };
    int32_t rows { 0 };
    std::vector<uint8_t> coverage;
};

} // namespace

struct FreeTypeFont::Face {
    RefPointer<FreeTypeLibrary> library;
    FT_Face face { nullptr };
    int32_t cellHeight { 0 };
    int32_t ascent { 0 };
    bool embolden { false };
    bool transformed { false };
    FT_Matrix matrix {};
    // Latin-1 glyphs sit in a table, the rest in a map.
    Glyph* low[256] {};
    // Owns the glyphs that low and high point at. Each sits in its own allocation, so those
    // pointers stay valid as the vector grows.
    std::vector<std::unique_ptr<Glyph>> owned;
    std::unordered_map<char32_t, Glyph*> high;

    // This body runs before the members are destroyed, so the face is closed while the library
    // reference is still held.
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }

    // Renders one character into a new cached glyph. A character the face lacks has index 0, which
    // loads the face's missing-glyph shape. If loading fails, the glyph stays blank with no
    // advance, and it is cached too, so the load is not tried again.
    Glyph* Load(char32_t character)
    {
        auto glyph = std::make_unique<Glyph>();
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(character));
        // A slant is made on the outline, so embedded bitmaps are not used.
        FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (transformed ? FT_LOAD_NO_BITMAP : 0);
        if (FT_Load_Glyph(face, index, flags) == 0) {
            FT_GlyphSlot slot = face->glyph;
            // Slanted about the baseline, so the advance stays the face's.
            if (transformed && slot->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Transform(&slot->outline, &matrix);
            // Emboldening can widen the slot's advance, so the advance is read after it.
            if (embolden)
                FT_GlyphSlot_Embolden(slot);
            // Advances are in 1/64 pixel and are rounded to the nearest whole one: 608 (9.5
            // pixels) gives (608 + 32) >> 6 = 10.
            glyph->advance = int32_t((slot->advance.x + 32) >> 6);
            // The slot's bitmap is overwritten by the next load, so its coverage is copied out. A
            // glyph that does not come out as 8-bit grey keeps its advance and has nothing to
            // draw.
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const FT_Bitmap& bitmap = slot->bitmap;
                glyph->left = slot->bitmap_left;
                glyph->top = slot->bitmap_top;
                glyph->width = int32_t(bitmap.width);
                glyph->rows = int32_t(bitmap.rows);
                glyph->coverage.resize(size_t(glyph->width) * size_t(glyph->rows));
                for (int32_t row = 0; row < glyph->rows; ++row) {
                    // A negative pitch means the bottom row is stored first, so rows are read from
                    // the far end to keep the copy top-down.
                    const uint8_t* source = bitmap.pitch >= 0
                        ? bitmap.buffer + int64_t(row) * bitmap.pitch
                        : bitmap.buffer + int64_t(glyph->rows - 1 - row) * -bitmap.pitch;
                    std::copy(source, source + glyph->width, glyph->coverage.data() + size_t(row) * glyph->width);
                }
            }
        }
        owned.push_back(std::move(glyph));
        return owned.back().get();
    }

    Glyph* Find(char32_t character)
    {
        if (character < 256) {
            if (!low[character])
                low[character] = Load(character);
            return low[character];
        }
        auto found = high.find(character);
        if (found != high.end())
            return found->second;
        Glyph* glyph = Load(character);
        high.emplace(character, glyph);
        return glyph;
    }
};

FreeTypeFont::FreeTypeFont(ControlManager* manager, std::unique_ptr<Face> face)
    : BaseFont(manager)
    , m_face(std::move(face))
{
}

FreeTypeFont::~FreeTypeFont() = default;

FreeTypeFont* FreeTypeFont::Open(
    ControlManager* manager, FreeTypeLibrary* library, const FontFileMatch& match, uint32_t cellHeight)
{
    if (!library || !library->Handle())
        return nullptr;
    auto face = std::make_unique<Face>();
    face->library = library;
    if (FT_New_Face(static_cast<FT_Library>(library->Handle()), match.file.c_str(), match.index, &face->face) != 0) {
        // Nothing was opened, so ~Face must have nothing to close.
        face->face = nullptr;
        return nullptr;
    }
    FT_Face ft = face->face;
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0)
        return nullptr;
    // The cell height is the Windows ascent plus descent, which the OS/2
    // table keeps; other faces give their own ascender and descender.
    double ascent = ft->ascender;
    double descent = -double(ft->descender);
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    // Without usable metrics the em is split 80 to 20, which also keeps the divisions below from
    // dividing by zero.
    if (ascent + descent <= 0) {
        ascent = ft->units_per_EM * 0.8;
        descent = ft->units_per_EM * 0.2;
    }
    uint32_t cell = cellHeight ? std::min<uint32_t>(cellHeight, 4096) : kDefaultCellHeight;
    // Scales the em so that ascent plus descent fill the cell. With cell 16, 2048 units per em,
    // ascent 1854 and descent 434, the em is 16 * 2048 / 2288 = 14.32 pixels, passed as 917
    // sixty-fourths, and the baseline lies 13 pixels down. At 72 dpi a point is one pixel.
    double emPixels = cell * double(ft->units_per_EM) / (ascent + descent);
    if (FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(emPixels * 64.0)), 72, 72) != 0)
        return nullptr;
    face->cellHeight = int32_t(cell);
    face->ascent = int32_t(std::lround(cell * ascent / (ascent + descent)));
    face->embolden = match.embolden;
    face->transformed = match.transformed;
    // FreeType matrices are 16.16 fixed point: 0.2 becomes 13107.
    auto fixed = [](double value) { return FT_Fixed(std::lround(value * 65536.0)); };
    face->matrix = { fixed(match.xx), fixed(match.xy), fixed(match.yx), fixed(match.yy) };
    return new FreeTypeFont(manager, std::move(face));
}

void FreeTypeFont::SetColour(const Colour& colour)
{
    // NaN fails both comparisons and then v == v, so it becomes 0. DrawLine relies on the range
    // when it converts to bytes.
    auto clamp = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : (v == v ? v : 0.0f)); };
    m_colour = { clamp(colour.red), clamp(colour.green), clamp(colour.blue), clamp(colour.alpha) };
}

uint32_t FreeTypeFont::CellHeight() const
{
    return uint32_t(m_face->cellHeight);
}

std::string FreeTypeFont::FamilyName() const
{
    return m_face->face->family_name ? m_face->face->family_name : "";
}

bool FreeTypeFont::IsBold() const
{
    return m_face->embolden || (m_face->face->style_flags & FT_STYLE_FLAG_BOLD);
}

bool FreeTypeFont::IsItalic() const
{
    // A nonzero xy shifts points sideways by their height, which is what slants the glyph; a
    // matrix that only scales does not count as italic.
    return (m_face->transformed && m_face->matrix.xy != 0) || (m_face->face->style_flags & FT_STYLE_FLAG_ITALIC);
}

int32_t FreeTypeFont::LineHeight()
{
    return m_face->cellHeight;
}

int32_t FreeTypeFont::Advance(char32_t character)
{
    ObjectLock guard(*this);
    return m_face->Find(character)->advance;
}

void FreeTypeFont::DrawLine(
    const BitmapInfo& target, std::u16string_view line, int32_t x, int32_t y, const IntRect& clip)
{
    ObjectLock guard(*this);
    // Fractions are dropped: 0.5 gives 127.
    uint8_t colour[3] = { uint8_t(m_colour.red * 255), uint8_t(m_colour.green * 255), uint8_t(m_colour.blue * 255) };
    int64_t pen = x;
    // y is the top of the line, while glyphs are placed from the baseline.
    int32_t baseline = y + m_face->ascent;
    for (uint32_t index = 0; index < line.size();) {
        uint32_t length = 1;
        char32_t character = DecodeTextUnit(line, index, length);
        index += length;
        Glyph* glyph = m_face->Find(character);
        // The pen has passed the right edge of the clip, so the rest of the line is skipped.
        // Glyphs left of the clip are still walked, because their advances place the later ones.
        if (pen >= clip.right)
            break;
        if (glyph->width > 0 && glyph->rows > 0) {
            CoverageImage image { glyph->coverage.data(), glyph->width, glyph->rows, glyph->width };
            BlendCoverage(target, image, int32_t(pen + glyph->left), baseline - glyph->top, colour, clip);
        }
        pen += glyph->advance;
    }
}

} // namespace KOLVO
