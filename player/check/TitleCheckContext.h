#pragma once

#include "core/Geometry.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

class Fragment;
class Path;
class Script;

// What the rules of each class see of the title check: where a problem is
// noted, how an object named in a section is queued for its own check, and
// how files resolve on the title's search path. The rules depend on this
// alone, so that the check itself can depend on every rule. An interface;
// the check that implements it outlives every rule it runs.
class TitleCheckContext {
public:
    // Where a name or a value was written.
    struct Place {
        Script* script { nullptr };
        String section;
        // Empty for the section itself.
        String key;
        uint32_t occurrence { 0 };
    };
    // What a named object must be.
    enum class Expect { Anything, StateGraph, State, Viewport, FontCache, Cursor, Control, Augmentation };

    // A problem at a place, and an object named there that is checked in
    // its turn.
    virtual void Problem(const Place& place, const String& text) = 0;
    // Something the title should mend that does not stop it.
    virtual void Warning(const Place& place, const String& text) = 0;
    virtual void Follow(const String& name, const Place& from, Expect expect) = 0;
    virtual bool ResolveFile(const Fragment& reference, Path& out) = 0;
    // The script the font sections are read from; null before it is known.
    virtual Script* FontScript() const = 0;
    // The name the start script gives the font cache; empty when none.
    virtual String FontCacheName() const = 0;
    // The script the viewport's section is in; null when there is none.
    virtual Script* ViewportScript() const = 0;
    // A localized text (Key(Table)) read at a place, looked up later in the
    // tables of every language.
    virtual void UsesText(const Place& place, const Fragment& value) = 0;
    // The title's screen, as its viewport sizes it: no picture on it may be
    // wider. 640 x 480 until the viewport's rule sets it.
    virtual Size ScreenSize() const = 0;
    virtual void SetScreenSize(Size size) = 0;

protected:
    ~TitleCheckContext() = default;
};

} // namespace KOLVO
