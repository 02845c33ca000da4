#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "messenger/Messenger.h"

namespace KOLVO {

class Font;

// The title's fonts by name: each is made on first use from the script
// section of that name (or its "_W32" platform section) and kept. Adopted
// by the viewport; it holds its fonts by reference.
class FontCache : public Messenger {
public:
    FontCache(const String& name, Messenger* parent, Script* script);

    // Null when the font cannot be made; nothing is kept then, so a later
    // request tries again.
    virtual RefPointer<Font> GetFont(const String& name);

    // The font cache that the controls under an object use: the nearest
    // one, else the nearest of its scripted parents, else the one under the
    // registered viewport; null when none.
    static FontCache* Find(Object& from);

private:
    BasicMap<String, RefPointer<Font>> m_cache;
};

} // namespace KOLVO
