/*
 * Gathers what Script::EnumerateKeys visits into arrays that only grow, so using one object for
 * two walks appends the second to the first; the visitors return true and thus let a walk run to
 * its end.
 */
#include "script/ScriptKeyEnumerators.h"

namespace KOLVO {

ScriptKeyFragmentsEnumerator::ScriptKeyFragmentsEnumerator()
{
    fragments.reserve(50);
}

bool ScriptKeyFragmentsEnumerator::Key(const Script::Key&, const String&, BasicArray<Fragment>& keyFragments)
{
    fragments.push_back(keyFragments);
    return true;
}

bool ScriptKeyStringEnumerator::Key(const Script::Key&, const String& value, BasicArray<Fragment>&)
{
    values.push_back(value);
    return true;
}

bool ScriptKeyFragmentStreamEnumerator::Key(const Script::Key&, const String&, BasicArray<Fragment>& keyFragments)
{
    streams.emplace_back(keyFragments);
    return true;
}

} // namespace KOLVO
