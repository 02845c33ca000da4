#pragma once

#include "core/Containers.h"
#include "core/Object.h"
#include "core/ObjectRegistry.h"
#include "core/String.h"
#include "storage/Path.h"

namespace KOLVO {

// The localized text service, the registry's 'TLOC': tables of texts by key
// from ".loc" files, each file read once, on the first lookup that names it,
// and kept until the registry is cleared. The registry holds it; it holds
// no storage objects, only the texts.
class TextLocale : public virtual Object {
public:
    struct Sort {
        bool operator()(const String& a, const String& b) const { return a.CompareNoCase(b) < 0; }
    };
    using Table = BasicMap<String, String, Sort>;

    TextLocale();

    // The text of key in the table file; false and an empty text when the
    // file cannot be loaded or lacks the key.
    bool Lookup(const Path& file, const String& key, String& text);

    // Parses the bytes of a ".loc" file; false for an unknown version.
    static bool Parse(const uint8_t* bytes, size_t size, Table& table);
    // The version a file's first string gives (automatic base, leading
    // blanks and a sign); 0 for a negative one or one past 32 bits.
    static uint32_t VersionOf(const char* text);

private:
    BasicMap<String, Table, Sort> m_tables;
};

class TextLocaleInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override;
};

RefPointer<TextLocale> GetTextLocale();

} // namespace KOLVO
