/*
 * Looks up texts by file and key, loading a file's table on demand. GetTextLocale fetches the
 * shared service from the registry; Lookup then finds the table by the file's full path, or reads
 * the file and has Parse split it into zero-terminated strings: a version, then pairs of key and
 * text. Only a fully parsed table is stored, so a file that failed to load is tried again on the
 * next lookup.
 */
#include "storage/TextLocale.h"

#include "core/TextEncoding.h"
#include "storage/File.h"

#include <vector>

namespace KOLVO {

namespace {

// The number at the start of text with automatic base: hexadecimal after
// "0x", octal after a leading "0", decimal otherwise.
uint64_t ParseNumber(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    // The prefix picks the base: "0x10" gives 16, "010" gives 8, and "08" gives 0 because 8 is no
    // octal digit.
    unsigned base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    } else if (text[0] == '0') {
        base = 8;
    }
    uint64_t value = 0;
    for (;; ++text) {
        unsigned digit;
        char c = *text;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            break;
        if (digit >= base)
            break;
        value = value * base + digit;
        // Checked after each digit, so value stays within 32 bits before the next multiplication
        // and cannot overflow 64.
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    return negative ? 0 : value;
}

} // namespace

TextLocale::TextLocale() = default;

uint32_t TextLocale::VersionOf(const char* text)
{
    return uint32_t(ParseNumber(text));
}

bool TextLocale::Parse(const uint8_t* bytes, size_t size, Table& table)
{
    // Two zero bytes after the data end a final string that lacks its own.
    std::vector<char> buffer(bytes, bytes + size);
    // The first zero ends an unterminated key, the second then ends its empty text, so next()
    // stays inside the buffer.
    buffer.push_back(0);
    buffer.push_back(0);
    const char* data = buffer.data();
    size_t at = 0;
    auto next = [&](size_t from) {
        size_t end = from;
        while (data[end])
            ++end;
        return end;
    };
    size_t versionEnd = next(0);
    uint32_t version = VersionOf(data);
    if (version != 1 && version != 2)
        return false;
    at = versionEnd + 1;
    // A pair needs at least four bytes left. In "1", "hi", "yo", each with its zero, size is 8:
    // the key starts at 2, the text at 5, and at becomes 8, which ends the loop.
    while (at + 3 < size) {
        size_t keyEnd = next(at);
        size_t textStart = keyEnd + 1;
        size_t textEnd = next(textStart);
        String key(data + at, uint32_t(keyEnd - at));
        // The version changes only how texts are decoded; keys are read the same way in both.
        String text = version == 1 ? String(data + textStart, uint32_t(textEnd - textStart))
                                   : DecodeText(data + textStart, uint32_t(textEnd - textStart), 0);
        table.emplace(key, text);
        at = textEnd + 1;
    }
    return true;
}

bool TextLocale::Lookup(const Path& file, const String& key, String& text)
{
    ObjectLock guard(*this);
    // Cleared first, so each failure below returns an empty text.
    text.Clear();
    String name = file.FullText(true);
    auto found = m_tables.find(name);
    if (found == m_tables.end()) {
        RefPointer<File> opened = file.OpenFile(kOpenRead | kOpenShareRead, false);
        if (!opened)
            return false;
        uint64_t size = opened->GetSize();
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (size && !opened->ReadAt(0, size, bytes.data(), nullptr))
            return false;
        Table table;
        // An empty file skips Parse, which would refuse its missing version, and is kept as an
        // empty table.
        if (size && !Parse(bytes.data(), bytes.size(), table))
            return false;
        found = m_tables.emplace(name, std::move(table)).first;
    }
    auto entry = found->second.find(key);
    if (entry == found->second.end())
        return false;
    text = entry->second;
    return true;
}

RefPointer<Object> TextLocaleInstantiator::Create()
{
    return RefPointer<Object>(new TextLocale());
}

RefPointer<TextLocale> GetTextLocale()
{
    TextLocaleInstantiator instantiator;
    RefPointer<Object> service = ObjectRegistry::Instance().GetOrCreate(kRegistryTextLocale, instantiator);
    if (!service)
        return nullptr;
    return FindNearest<TextLocale>(*service);
}

} // namespace KOLVO
