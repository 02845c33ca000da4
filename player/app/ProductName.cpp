/*
 * Judges a name by its path parts, with backslashes turned to slashes first.
 */
#include "app/ProductName.h"

#include "storage/Directory.h"

namespace KOLVO {

bool ProductNameClimbsOut(const String& name)
{
    String slashed = name;
    for (uint32_t i = 0; i < slashed.Length(); ++i) {
        if (slashed[i] == u'\\')
            slashed.MutableText()[i] = u'/';
    }
    // Whole parts are compared: "a..b" passes, "a\..\b" does not.
    for (const String& part : Directory::SplitPath(slashed))
        if (part == String(u".."))
            return true;
    return false;
}

} // namespace KOLVO
