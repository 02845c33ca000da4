/*
 * Checks how a table of zero-separated strings is parsed and how loaded tables are kept. The first
 * string is a version that selects the text encoding, and key and text pairs follow. Parse is
 * tested on bytes in memory, Lookup on files that change between calls.
 */
#include "StorageTestSupport.h"

#include "storage/TextLocale.h"

#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

// Ends each string with a zero; finalZero false drops the last one, for a file that stops without
// it.
std::string Loc(std::initializer_list<const char*> strings, bool finalZero = true)
{
    std::string bytes;
    for (const char* s : strings) {
        bytes += s;
        bytes.push_back('\0');
    }
    if (!finalZero)
        bytes.pop_back();
    return bytes;
}

TEST(TextLocaleParseTest, VersionsAndPairs)
{
    // Version 1 widens each byte as a signed value, so 0xE9 becomes 0xFFE9, while version 2 reads
    // UTF-8. The version may be written in hex or octal, and the first of two equal keys wins.
    struct Case {
        std::string bytes;
        bool accepted;
        const char16_t* key;
        const char16_t* text;
    } cases[] = {
        { Loc({ "1", "HELLO", "Hi there" }), true, u"hello", u"Hi there" },
        { Loc({ "2", "Name", "\xC3\xA9t\xC3\xA9" }), true, u"NAME", u"\u00e9t\u00e9" },
        { Loc({ "1", "Name", "\xE9" }), true, u"name", u"\uffe9" },
        { Loc({ "0x2", "K", "\xD0\x96" }), true, u"K", u"\u0416" },
        { Loc({ "01", "K", "octal one" }), true, u"K", u"octal one" },
        { Loc({ "1", "K", "first", "k", "second" }), true, u"K", u"first" },
        { Loc({ "1", "K", "unterminated" }, false), true, u"K", u"unterminated" },
        { Loc({ "3", "K", "v" }), false, u"K", nullptr },
        { Loc({ "", "K", "v" }), false, u"K", nullptr },
        { Loc({ "1", "K" }), true, u"K", nullptr },
    };
    for (const Case& c : cases) {
        TextLocale::Table table;
        bool accepted = TextLocale::Parse(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), table);
        EXPECT_EQ(accepted, c.accepted) << c.bytes;
        auto found = table.find(c.key);
        // A null text means the key must be absent, whether the table was refused or the key had
        // no text.
        if (!c.text) {
            EXPECT_EQ(found, table.end()) << c.bytes;
            continue;
        }
        ASSERT_NE(found, table.end()) << c.bytes;
        EXPECT_EQ(found->second, String(c.text));
    }
}

TEST(TextLocaleTest, LoadsEachFileOnceAndRetriesMissingOnes)
{
    TempFolder folder;
    RefPointer<TextLocale> locale = GetTextLocale();
    ASSERT_TRUE(locale);
    EXPECT_EQ(GetTextLocale().Get(), locale.Get());

    Path table = NativePath(folder / "App.loc");
    String text = u"stale";
    // A failed lookup clears the old text, and the missing file is not remembered, so the next
    // call finds it.
    EXPECT_FALSE(locale->Lookup(table, u"Title", text));
    EXPECT_TRUE(text.IsEmpty());

    WriteFile(folder / "App.loc", Loc({ "1", "Title", "First" }));
    ASSERT_TRUE(locale->Lookup(table, u"title", text));
    EXPECT_EQ(text, String(u"First"));
    EXPECT_FALSE(locale->Lookup(table, u"Other", text));

    WriteFile(folder / "App.loc", Loc({ "1", "Title", "Changed" }));
    // The other spelling of the path must reach the table already loaded.
    ASSERT_TRUE(locale->Lookup(NativePath(folder / "APP.LOC"), u"Title", text));
    EXPECT_EQ(text, String(u"First")) << "a table is read once and kept";

    WriteFile(folder / "Bad.loc", Loc({ "3", "Title", "x" }));
    EXPECT_FALSE(locale->Lookup(NativePath(folder / "Bad.loc"), u"Title", text));
}

} // namespace
} // namespace KOLVO::Testing
