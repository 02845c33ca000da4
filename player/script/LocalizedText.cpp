#include "script/LocalizedText.h"

#include "script/Fragment.h"
#include "script/ScriptContext.h"
#include "storage/Path.h"
#include "storage/TextLocale.h"

namespace KOLVO {

bool LookupLocalizedText(const Fragment& fragment, String& out)
{
    if (!fragment.HasChildren())
        return false;
    const Fragment& reference = fragment.Children().front();
    Path table;
    if (reference.IsEmpty() || !ResolveFile(reference, table))
        return false;
    out.Clear();
    RefPointer<TextLocale> locale = GetTextLocale();
    String text;
    if (locale && locale->Lookup(table, fragment.TextString(), text))
        out = text;
    return true;
}

} // namespace KOLVO
