#pragma once

#include "core/ByteString.h"
#include "core/String.h"

#include <cstdint>

namespace KOLVO {

// The process-wide language record: the language code, its code page and the
// matching GDI character set. Conversions at the 8-bit boundary use its code
// page; the font layer uses its character set.
class TextEncoding {
public:
    static TextEncoding& Instance();

    // Looks the code up (A-Z folded) in the language table; an unknown code
    // selects code page 1252 and character set 0.
    void SetLanguage(const String& code);

    const String& Language() const { return m_language; }
    uint32_t CodePage() const { return m_codePage; }
    uint32_t CharacterSet() const { return m_characterSet; }

    // The code page of a language code, or 0 when the table lacks it.
    static uint32_t CodePageOf(const String& code);
    // The GDI character set of a code page, or 0 when the table lacks it.
    static uint32_t CharacterSetOf(uint32_t codePage);

private:
    TextEncoding();

    String m_language;
    uint32_t m_codePage;
    uint32_t m_characterSet { 1 };
};

// The UTF-8 code page.
constexpr uint32_t kCodePageUtf8 = 65001;

// Converts a range of a String into the code page; empty range gives empty.
ByteString ToBytes(const String& text, uint32_t start, uint32_t count, uint32_t codePage);
ByteString ToBytes(const String& text, uint32_t codePage);
// Converts 8-bit text in the code page into a String.
String FromBytes(const char* bytes, uint32_t count, uint32_t codePage);

// Encoding 0 is UTF-8, 1 UTF-16 high byte first, 2 UTF-16 low byte first; a
// count of 0 or any other encoding gives the empty string.
String DecodeText(const void* bytes, uint32_t count, uint32_t encoding);

} // namespace KOLVO
