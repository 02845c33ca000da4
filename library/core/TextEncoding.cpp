/*
 * Maps language codes to code pages and character sets, and converts between UTF-16 strings and
 * bytes. SetLanguage records the choice in the one shared instance, but the conversion functions
 * never read it: their callers pass the code page or encoding. Code page work goes to Platform,
 * while DecodeText assembles 16-bit units itself.
 */
#include "core/TextEncoding.h"

#include "core/Platform.h"

namespace KOLVO {

namespace {

struct LanguageEntry {
    const char* code;
    uint32_t codePage;
};

// Searched in this order.
const LanguageEntry kLanguages[] = {
    { "TH", 874 },
    { "JA", 932 },
    { "KO", 949 },
    { "ZH", 950 },
    { "RU", 1251 },
    { "BG", 1251 },
    { "HR", 1250 },
    { "CS", 1250 },
    { "PL", 1250 },
    { "SR", 1250 },
    { "SK", 1250 },
    { "SL", 1250 },
    { "EN", 1252 },
    { "GE", 1252 },
    { "DA", 1252 },
    { "SV", 1252 },
    { "NO", 1252 },
    { "NL", 1252 },
    { "FR", 1252 },
    { "IT", 1252 },
    { "PT", 1252 },
    { "ES", 1252 },
    { "FI", 1252 },
    { "HU", 1250 },
    { "EL", 1253 },
    { "TR", 1254 },
    { "HE", 1255 },
    { "AR", 1256 },
};

struct CharacterSetEntry {
    uint32_t codePage;
    uint32_t characterSet;
};

const CharacterSetEntry kCharacterSets[] = {
    { 874, 222 },
    { 932, 128 },
    { 936, 134 },
    { 949, 129 },
    { 950, 136 },
    { 1250, 238 },
    { 1251, 204 },
    { 1252, 0 },
    { 1253, 161 },
    { 1254, 162 },
    { 1255, 177 },
    { 1256, 178 },
    { 1257, 186 },
    { 1361, 130 },
};

} // namespace

TextEncoding& TextEncoding::Instance()
{
    static TextEncoding instance;
    return instance;
}

TextEncoding::TextEncoding()
    : m_codePage(Platform::SystemCodePage())
{
}

// The whole code must match, ignoring ASCII case: "ja" gives 932, "ja-JP" gives 0. No entry uses
// 0, so it can only mean not found.
uint32_t TextEncoding::CodePageOf(const String& code)
{
    for (const auto& entry : kLanguages)
        if (code.EqualsNoCase(String(entry.code)))
            return entry.codePage;
    return 0;
}

// A 0 is ambiguous here: it is the entry for 1252 and also the answer for a page not in the table.
uint32_t TextEncoding::CharacterSetOf(uint32_t codePage)
{
    for (const auto& entry : kCharacterSets)
        if (entry.codePage == codePage)
            return entry.characterSet;
    return 0;
}

void TextEncoding::SetLanguage(const String& code)
{
    // Kept as given, even when the lookup fails and the pair below falls back to 1252 and 0.
    m_language = code;
    uint32_t codePage = CodePageOf(code);
    if (codePage) {
        m_codePage = codePage;
        m_characterSet = CharacterSetOf(codePage);
    } else {
        m_codePage = 1252;
        m_characterSet = 0;
    }
}

ByteString ToBytes(const String& text, uint32_t codePage)
{
    return ToBytes(text, 0, text.Length(), codePage);
}

ByteString ToBytes(const String& text, uint32_t start, uint32_t count, uint32_t codePage)
{
    if (start >= text.Length())
        return {};
    // Comparing with the remainder avoids start + count, which could wrap when count is npos.
    if (count > text.Length() - start)
        count = text.Length() - start;
    if (!count)
        return {};
    return Platform::EncodeCodePage(text.Text() + start, count, codePage);
}

String FromBytes(const char* bytes, uint32_t count, uint32_t codePage)
{
    if (!bytes || !count)
        return {};
    return Platform::DecodeCodePage(bytes, count, codePage);
}

String DecodeText(const void* bytes, uint32_t count, uint32_t encoding)
{
    if (!bytes || !count)
        return {};
    const auto* p = static_cast<const uint8_t*>(bytes);
    switch (encoding) {
    case 0:
        return FromBytes(static_cast<const char*>(bytes), count, kCodePageUtf8);
    case 1:
    case 2: {
        // An odd last byte is dropped: 5 bytes give 2 units.
        uint32_t units = count / 2;
        String result;
        result.Resize(units);
        char16_t* out = result.MutableText();
        // Encoding 1 puts the high byte first, so 30 42 gives U+3042; encoding 2 reads 42 30 as
        // the same unit. A leading byte order mark stays in the result as U+FEFF.
        for (uint32_t i = 0; i < units; ++i)
            out[i] = encoding == 1 ? char16_t(p[2 * i] << 8 | p[2 * i + 1]) : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
        return result;
    }
    default:
        return {};
    }
}

} // namespace KOLVO
