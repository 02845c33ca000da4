/*
 * Reads sections for the rules of the title check, which rely on its count of repeated keys to say
 * which of several equal names a problem belongs to.
 */
#include "check/TitleCheckKeys.h"

#include "script/FragmentStream.h"
#include "script/Script.h"

#include <map>

namespace KOLVO {

std::vector<TitleKeyValue> TitleKeysOf(Script& script, const String& section)
{
    std::vector<TitleKeyValue> keys;
    std::map<String, uint32_t> seen;
    Script::Section* found = script.FindSection(section);
    if (!found)
        return keys;
    for (Script::Key* key : found->keys) {
        // Counted by lowered name, so "Control", "Bitmap", "control" get 0, 0 and 1. A key that
        // does not parse is counted too, which keeps the later numbers right.
        TitleKeyValue value { key->name, {}, seen[key->name.ToLowerAscii()]++ };
        ParseFragments(key->value, value.fragments);
        keys.push_back(std::move(value));
    }
    return keys;
}

String TitleClassOf(Script& script, const String& section)
{
    String className;
    ReadKey(script, section, String(u"Class"), className);
    return className;
}

bool TitleIsButtonClass(const String& className)
{
    return TitleIsOneOf(className, { u"ButtonControl", u"CheckboxControl" });
}

} // namespace KOLVO
