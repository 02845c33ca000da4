// Parses arbitrary bytes as a localized text table.
#include "storage/TextLocale.h"

#include <cstdint>

using namespace KOLVO;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextLocale::Table table;
    if (TextLocale::Parse(data, size, table)) {
        String text;
        for (const auto& [key, value] : table)
            text = value;
    }
    return 0;
}
