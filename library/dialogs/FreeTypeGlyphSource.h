#pragma once

#include "dialogs/DialogCanvas.h"

#include <memory>
#include <string>

namespace KOLVO {

// Antialiased glyphs of one installed face at one pixel size, found through
// fontconfig and rasterised by FreeType; each glyph is made once and kept.
// Owned by the dialog host.
class FreeTypeGlyphSource : public GlyphSource {
public:
    // The best installed match for the families (a fontconfig list such as
    // "MS Sans Serif,Liberation Sans,sans-serif"); null when no face loads.
    static std::unique_ptr<FreeTypeGlyphSource> Create(const std::string& families, int pixelSize);
    ~FreeTypeGlyphSource() override;

    int Ascent() const override;
    int LineHeight() const override;
    const DialogGlyph& Glyph(char32_t codePoint) override;
    // The file the face came from.
    const std::string& FilePath() const;

private:
    struct Face;
    explicit FreeTypeGlyphSource(std::unique_ptr<Face> face);
    std::unique_ptr<Face> m_face;
};

} // namespace KOLVO
