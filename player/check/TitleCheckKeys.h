#pragma once

#include "core/Containers.h"
#include "core/String.h"
#include "script/Fragment.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace KOLVO {

class Script;

// A key of a section as the title check reads it: its fragments (empty when
// the value does not parse, which the load has noted) and which occurrence
// of its name it is.
struct TitleKeyValue {
    String name;
    BasicArray<Fragment> fragments;
    uint32_t occurrence;
};

// The keys of a section in file order; none when the section is missing.
std::vector<TitleKeyValue> TitleKeysOf(Script& script, const String& section);

// The section's "Class"; empty when it has none.
String TitleClassOf(Script& script, const String& section);

// What a blinking augmentation or a sequence game's "Button" needs.
bool TitleIsButtonClass(const String& className);

inline String TitleQuoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

// Class names and actions are matched exactly; names of keys and sections
// are matched without case, so they are compared lowered.
inline bool TitleIsOneOf(const String& name, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* candidate : names)
        if (name == String(candidate))
            return true;
    return false;
}

inline String TitleLower(const String& text)
{
    return text.ToLowerAscii();
}

inline String TitleFirstText(const BasicArray<Fragment>& fragments)
{
    return fragments.empty() ? String() : fragments.front().TextString();
}

} // namespace KOLVO
