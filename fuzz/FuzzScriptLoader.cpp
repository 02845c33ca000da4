// Loads arbitrary bytes as a script file and reads every key back.
#include "script/FragmentStream.h"
#include "script/Script.h"

#include <cstddef>
#include <cstdint>

using namespace KOLVO;

namespace {

// Visits one level of fragments in a loop and goes down into each fragment's children by
// recursion, so the call depth follows the nesting of the value.
void ReadAll(const BasicArray<Fragment>& fragments)
{
    FragmentStream stream(fragments);
    while (!stream.AtEnd()) {
        // The typed reads work on copies of the stream, so whatever they consume, only
        // NextFragment moves the loop on and no fragment is skipped.
        FragmentStream copy(stream);
        int32_t i = 0;
        float f = 0;
        Colour colour;
        CursorKind kind = kCursorDefault;
        copy.ReadInt(i).ReadFloat(f);
        FragmentStream(stream).ReadColor(colour);
        FragmentStream(stream).ReadCursorKind(kind);
        const Fragment* fragment = stream.NextFragment();
        ReadAll(fragment->Children());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool parseValues : { false, true }) {
        Script script;
        script.LoadFromMemory(data, size, parseValues);
        for (Script::Section* section : script.Sections()) {
            for (Script::Key* key : section->keys) {
                BasicArray<Fragment>* fragments = nullptr;
                if (!script.GetKey(section->name, key->name, fragments))
                    continue;
                ReadAll(*fragments);
                String written;
                WriteFragments(*fragments, written);
                BasicArray<Fragment> again;
                // Whatever the writer makes of parsed fragments must parse again; the trap ends
                // the process so that the fuzzer reports the input.
                if (!ParseFragments(written, again))
                    __builtin_trap();
            }
            Script::KeyEnumerator all;
            script.EnumerateKeys(section->name, all);
        }
    }
    return 0;
}
