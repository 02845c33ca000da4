#pragma once

#include "codecs/BitmapInfo.h"
#include "core/Colour.h"
#include "core/Geometry.h"
#include "core/ObjectFactory.h"
#include "core/String.h"
#include "script/ScriptCodes.h"

#include <cstdint>

namespace KOLVO {

// Measures, lays out and draws a body's text (alignment codes as the
// scripts give them, script/ScriptCodes.h). Fonts are made by the font
// factory in the control manager's factory and held by the bodies (and the
// font cache) by reference. Text ranges are a start index and a count (-1:
// to the end); rects passed in are floats, rects passed out whole pixels.
class Font : public virtual Object {
public:
    // A system font by face name, cell height in pixels (0: the default),
    // colour, weight and slant.
    class SystemFontArgs : public ObjectFactoryArgs {
    public:
        String faceName;
        uint32_t size { 0 };
        Colour colour { 0, 0, 0, 1 };
        bool bold { false };
        bool italic { false };
    };
    // No factory of the player makes bitmap fonts.
    class BitmapFontArgs : public ObjectFactoryArgs { };

    // The size of the text wrapped at width pixels (0: one line per line).
    virtual void Measure(Size& out, const String& text, float width, uint32_t start, int32_t count) = 0;
    // Places the text in the box with the alignment codes; answers the
    // bottom of the text rect. The format flags are the font's own layout
    // data, handed back to Draw.
    virtual float Layout(IntRect& textRect, uint32_t& formatFlags, const String& text, uint32_t start, int32_t count,
        const Rect& box, uint32_t vertical, uint32_t horizontal)
        = 0;
    // Draws into the pixels of the target (a locked back buffer), inside
    // the clip rect.
    virtual bool Draw(const BitmapInfo& target, const String& text, uint32_t start, int32_t count,
        const IntRect& textRect, uint32_t formatFlags, const IntRect& clip)
        = 0;
};

} // namespace KOLVO
