// The title check's line finder over any script text: every section and key
// the parser sees is looked up, and none may crash or run away.
#include "check/ScriptLines.h"
#include "script/Script.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace KOLVO;
    if (size > 1 << 16)
        return 0;
    String text = Script::DecodeBytes(data, size);
    ScriptLines lines(text);
    Script script;
    script.LoadFromText(text, false);
    uint32_t asked = 0;
    for (Script::Section* section : script.Sections()) {
        lines.SectionLine(section->name);
        uint32_t occurrence = 0;
        for (Script::Key* key : section->keys) {
            lines.KeyLine(section->name, key->name, occurrence++ % 4);
            if (++asked > 2000)
                return 0;
        }
    }
    return 0;
}
