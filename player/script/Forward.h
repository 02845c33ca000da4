/*
 * Names the script classes for headers that need only pointers or references.
 */
#pragma once

namespace KOLVO {

class Fragment;
class FragmentStream;
class Script;
class ScriptContext;
class ScriptKeyFragmentsEnumerator;
class ScriptKeyFragmentStreamEnumerator;
class ScriptKeyStringEnumerator;

} // namespace KOLVO
