/*
 * Compares a name's last four characters; the five-character minimum refuses a bare ".iso" but
 * admits "a.iso".
 */
#include "storage/DiscImageName.h"

namespace KOLVO {

bool IsDiscImageName(const String& name)
{
    if (name.Length() < 5)
        return false;
    String extension = name.Substring(name.Length() - 4);
    return extension.EqualsNoCase(u".iso") || extension.EqualsNoCase(u".cue") || extension.EqualsNoCase(u".bin");
}

} // namespace KOLVO
