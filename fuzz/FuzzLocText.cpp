// The text form of localized text tables over any bytes, both ways: read as
// a table, dumped and made again it gives the same bytes; read as text that
// makes a table, that table dumps to a text that makes it again.
#include "LocTable.h"
#include "LocText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace KOLVO::Loc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::string input(reinterpret_cast<const char*>(data), size);
    Table table, again;
    std::string problem;
    unsigned line = 0;
    if (ReadTable(input, table, problem)) {
        if (!MakeTable(DumpText(table, kDefaultCodePage), std::string(), again, line, problem)
            || WriteTable(again) != input)
            std::abort();
    }
    if (MakeTable(input, std::string(), table, line, problem)) {
        std::string bytes = WriteTable(table);
        if (!ReadTable(bytes, again, problem)
            || !MakeTable(DumpText(again, kDefaultCodePage), std::string(), again, line, problem)
            || WriteTable(again) != bytes)
            std::abort();
    }
    return 0;
}
