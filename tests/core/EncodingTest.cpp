/*
 * Checks how text moves between bytes and strings: the code page chosen for a language, conversion
 * through code pages, decoding by encoding number, and integer reads from a byte stream. Bad input
 * yields defaults, "?" or empty results, not exceptions.
 */
#include "core/Stream.h"
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

using namespace KOLVO;

// Lookup ignores case, as "ru" shows, and an unknown code such as "XX" gets the same values as
// "EN".
TEST(TextEncoding, LanguageTable)
{
    struct Case {
        const char* code;
        uint32_t codePage, characterSet;
    };
    for (Case c : { Case { "EN", 1252, 0 }, Case { "RU", 1251, 204 }, Case { "ru", 1251, 204 }, Case { "JA", 932, 128 },
             Case { "hu", 1250, 238 }, Case { "XX", 1252, 0 }, Case { "", 1252, 0 } }) {
        TextEncoding::Instance().SetLanguage(String(c.code));
        EXPECT_EQ(TextEncoding::Instance().CodePage(), c.codePage) << c.code;
        EXPECT_EQ(TextEncoding::Instance().CharacterSet(), c.characterSet) << c.code;
    }
    // The instance is shared by the whole process, so the language is put back for later tests.
    TextEncoding::Instance().SetLanguage(String("EN"));
}

TEST(TextEncoding, CodePageConversions)
{
    // Cyrillic in 1251, Japanese in 932, the euro sign in 1252.
    String russian(u"\u041F\u0440\u0438");
    ByteString bytes = ToBytes(russian, 1251);
    EXPECT_EQ(bytes.View(), "\xCF\xF0\xE8");
    EXPECT_EQ(FromBytes(bytes.Bytes(), bytes.Length(), 1251), russian);
    String japanese(u"\u65E5\u672C");
    // These characters take two bytes each in 932, so the length passed must be that of the bytes,
    // not of the string.
    EXPECT_EQ(FromBytes(ToBytes(japanese, 932).Bytes(), ToBytes(japanese, 932).Length(), 932), japanese);
    EXPECT_EQ(ToBytes(String(u"\u20AC"), 1252).View(), "\x80");
    // Unmappable units become '?'; an empty range is empty.
    EXPECT_EQ(ToBytes(String(u"a\u65E5b"), 1252).View(), "a?b");
    EXPECT_TRUE(ToBytes(String("abc"), 3, 5, 1252).IsEmpty());
    EXPECT_EQ(ToBytes(String("abcdef"), 2, 2, 1252).View(), "cd");
}

// Lengths are in bytes. Encoding 0 is UTF-8, 1 big-endian and 2 little-endian UTF-16; an unknown
// number such as 3 gives an empty string.
TEST(DecodeText, ThreeEncodings)
{
    const uint8_t utf8[] = { 'h', 0xC3, 0xA9 };
    EXPECT_EQ(DecodeText(utf8, 3, 0), String(u"h\u00E9"));
    const uint8_t big[] = { 0x00, 'h', 0x04, 0x1F };
    EXPECT_EQ(DecodeText(big, 4, 1), String(u"h\u041F"));
    const uint8_t little[] = { 'h', 0x00, 0x1F, 0x04, 0x55 }; // odd byte dropped
    EXPECT_EQ(DecodeText(little, 5, 2), String(u"h\u041F"));
    EXPECT_EQ(DecodeText(utf8, 0, 0), String());
    EXPECT_EQ(DecodeText(utf8, 3, 3), String());
}

TEST(Stream, ReadsBothByteOrdersAndFailsQuietly)
{
    const uint8_t bytes[] = { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 };
    Stream stream(bytes, sizeof bytes);
    uint16_t small = 0;
    uint32_t large = 0;
    EXPECT_EQ(stream.ReadUInt16(small), 2u);
    EXPECT_EQ(small, 0x0201);
    stream.swapBytes = true;
    EXPECT_EQ(stream.ReadUInt16(small), 2u);
    EXPECT_EQ(small, 0x0304);
    // A value other than zero makes it visible that a short read clears its output. It also
    // returns 0 and leaves the position at 4, so the next read still gets bytes 5 and 6.
    large = 99;
    EXPECT_EQ(stream.ReadUInt32(large), 0u); // three bytes left
    EXPECT_EQ(large, 0u);
    EXPECT_EQ(stream.Position(), 4u);
    stream.swapBytes = false;
    EXPECT_EQ(stream.ReadUInt16(small), 2u);
    EXPECT_EQ(small, 0x0605);
}
