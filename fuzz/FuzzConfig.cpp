// Parses arbitrary bytes as a settings file, edits it, writes it and reads
// the written text back.
#include "storage/Config.h"

#include <cstdint>

using namespace KOLVO;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Config config;
    config.Parse(Config::Decode(data, size));
    String value;
    for (const Config::Section& section : config.Sections())
        for (const Config::Key& key : section.keys)
            config.GetValue(section.name, key.name, value);
    config.SetValue(u"Fuzz", u"Key", u" edge ");
    config.RemoveKey(u"", u"Language");
    std::string written = config.Encode();
    Config again;
    again.Parse(Config::Decode(reinterpret_cast<const uint8_t*>(written.data()), written.size()));
    if (!again.GetValue(u"Fuzz", u"Key", value))
        __builtin_trap();
    return 0;
}
