#include "controls/FontCache.h"

#include "controls/ControlErrors.h"
#include "core/ObjectRegistry.h"
#include "render/Font.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

namespace {

// The word of this build's platform sections. Titles carry sections tuned
// for the original's platform, which our fonts stand in for.
constexpr const char16_t* kPlatformWord = u"W32";

} // namespace

FontCache::FontCache(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

FontCache* FontCache::Find(Object& from)
{
    if (FontCache* nearest = FindNearest<FontCache>(from))
        return nearest;
    // A control being attached is not yet held by its parent: its scripted
    // parents lead to the viewport that holds the cache.
    for (auto* messenger = dynamic_cast<Messenger*>(&from); messenger; messenger = messenger->GetParent())
        if (FontCache* nearest = FindNearest<FontCache>(*messenger))
            return nearest;
    RefPointer<Object> viewport = ObjectRegistry::Instance().Get(kRegistryViewport);
    return viewport ? FindNearest<FontCache>(*viewport) : nullptr;
}

RefPointer<Font> FontCache::GetFont(const String& name)
{
    ObjectLock guard(*this);
    auto cached = m_cache.find(name);
    if (cached != m_cache.end())
        return cached->second;
    Script* script = GetScript();
    if (!script) {
        ReportControlError(
            kControlErrorFont, String(u"The font cache ") + GetName() + u" has no script for the font " + name);
        return nullptr;
    }
    String platform = name + u"_" + kPlatformWord;
    BasicArray<Fragment>* classKey = nullptr;
    // A name without a section reads every key's default: the default face.
    String section = script->GetKey(platform, String(u"Class"), classKey) ? platform : name;
    Font::SystemFontArgs args;
    if (section == platform && classKey)
        FragmentStream(*classKey).ReadString(args.faceName);
    KOLVO::ReadKey(*script, section, String(u"Name"), args.faceName);
    KOLVO::ReadKey(*script, section, String(u"Size"), args.size);
    BasicArray<Fragment>* colour = nullptr;
    if (script->GetKey(section, String(u"Color"), colour))
        FragmentStream(*colour).ReadColor(args.colour);
    KOLVO::ReadKey(*script, section, String(u"Bold"), args.bold);
    KOLVO::ReadKey(*script, section, String(u"Italic"), args.italic);
    RefPointer<ObjectFactory> root;
    ObjectFactory* factory = FindNearest<ObjectFactory>(*this);
    if (!factory) {
        root = GetObjectFactory();
        factory = root.Get();
    }
    RefPointer<Font> font = factory ? factory->CreateAs<Font>(&args) : RefPointer<Font>();
    if (!font) {
        ReportControlError(
            kControlErrorFont, String(u"The font ") + name + u" (face " + args.faceName + u") cannot be made");
        return nullptr;
    }
    m_cache.emplace(name, font);
    return font;
}

} // namespace KOLVO
