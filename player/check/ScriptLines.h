#pragma once

#include "core/Containers.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

// Where the sections and keys of a script file's text stand, by line, for
// the messages of the title check. It follows the script format's line
// rules closely enough for that: section lines, "name = value" lines, and
// line and block comments. A value the check owns.
class ScriptLines {
public:
    ScriptLines() = default;
    explicit ScriptLines(const String& text);

    // The line (from 1) of a section's first header; 0 when none is found.
    uint32_t SectionLine(const String& section) const;
    // The line of the occurrence-th key of that name in the section (from
    // 0, counting every header of the section); 0 when none is found.
    uint32_t KeyLine(const String& section, const String& key, uint32_t occurrence) const;

private:
    struct Entry {
        String section;
        // Empty for a section header.
        String key;
        uint32_t line;
    };
    BasicArray<Entry> m_entries;
};

} // namespace KOLVO
