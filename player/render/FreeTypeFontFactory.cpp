/*
 * Turns a font description into an opened FreeType font: fontconfig picks the file,
 * FreeTypeFont::Open loads it, and the colour is set last. The FreeType library is started on the
 * first request and shared by later ones.
 */
#include "render/FreeTypeFontFactory.h"

#include "core/TextEncoding.h"
#include "fonts/FontconfigFontMatch.h"
#include "render/FreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace KOLVO {

FreeTypeLibrary* FreeTypeLibrary::Create()
{
    FT_Library handle = nullptr;
    if (FT_Init_FreeType(&handle) != 0)
        return nullptr;
    auto* library = new FreeTypeLibrary();
    library->m_handle = handle;
    return library;
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    // Each font's face holds a reference to this object, so the library closes only after those
    // faces are done.
    if (m_handle)
        FT_Done_FreeType(static_cast<FT_Library>(m_handle));
}

FreeTypeFontFactory::FreeTypeFontFactory(ControlManager* manager)
    : BaseFontFactory(manager)
{
}

Font* FreeTypeFontFactory::CreateSystemFont(const Font::SystemFontArgs& args)
{
    ObjectLock guard(*this);
    // A failed start leaves m_library null, so the next request tries again.
    if (!m_library)
        m_library = FreeTypeLibrary::Create();
    if (!m_library)
        return nullptr;
    FontFileMatch match;
    if (!MatchFontFile(args.faceName, args.bold, args.italic, TextEncoding::Instance().CharacterSet(), match))
        return nullptr;
    FreeTypeFont* font = FreeTypeFont::Open(GetManager(), m_library.Get(), match, args.size);
    if (!font)
        return nullptr;
    font->SetColour(args.colour);
    return font;
}

} // namespace KOLVO
