/*
 * Picks the maker of a font by the run-time type of the request; a null or unrecognised request
 * yields null.
 */
#include "render/BaseFontFactory.h"

namespace KOLVO {

BaseFontFactory::BaseFontFactory(ControlManager* manager)
    : m_manager(manager)
{
}

Font* BaseFontFactory::CreateInstance(ObjectFactoryArgs* args)
{
    if (auto* system = dynamic_cast<Font::SystemFontArgs*>(args))
        return CreateSystemFont(*system);
    if (auto* bitmap = dynamic_cast<Font::BitmapFontArgs*>(args))
        return CreateBitmapFont(*bitmap);
    return nullptr;
}

} // namespace KOLVO
