/*
 * Checks the text class and its byte counterpart from outside, through lengths, capacities and the
 * addresses of their blocks. Copies share one block and a write gives the writer its own, so
 * several tests edit a copy and then look at the untouched side. Growth, search, comparison and
 * UTF-8 conversion are held to exact results. Each test builds its own objects, so they need no
 * order.
 */
#include "core/String.h"
#include "core/ByteString.h"
#include "core/Exception.h"
#include "core/SubString.h"

#include <gtest/gtest.h>

using namespace KOLVO;

TEST(String, EmptyHoldsNoBlock)
{
    String empty;
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_EQ(empty.Capacity(), 0u);
    EXPECT_EQ(empty.Text()[0], u'\0');
    String alsoEmpty("");
    EXPECT_EQ(alsoEmpty.Capacity(), 0u);
}

TEST(String, CopiesShareTheBlockUntilWritten)
{
    String a("hello");
    String b(a);
    EXPECT_EQ(a.Text(), b.Text());
    // The count leaves out the asker: one other holder gives 1, and a block with a single holder
    // gives 0.
    EXPECT_EQ(a.ShareCount(), 1u);

    b.Append(" world");
    EXPECT_NE(a.Text(), b.Text());
    EXPECT_EQ(a, String("hello"));
    EXPECT_EQ(b, String("hello world"));
    EXPECT_EQ(a.ShareCount(), 0u);
    EXPECT_EQ(b.ShareCount(), 0u);

    // A whole-string substring shares as a copy does.
    String whole = a.Substring(0);
    EXPECT_EQ(whole.Text(), a.Text());

    // Erase, replace and insert copy a shared block before they write.
    for (auto edit : { +[](String& s) { s.Erase(0, 1); }, +[](String& s) { s.Replace(0, 1, String("J")); },
             +[](String& s) { s.Insert(0, 1, u'x'); }, +[](String& s) { s.MutableText()[0] = u'Y'; } }) {
        String original("hello");
        String copy(original);
        edit(copy);
        EXPECT_EQ(original, String("hello"));
    }
}

TEST(String, CapacityRule)
{
    struct Case {
        uint32_t requested, recorded;
    };
    // Apart from 31, which stays as it is, each recorded value is the request with the bit worth
    // 32 set: 10 becomes 42, 64 becomes 96, 65 becomes 97, and 40 already has it.
    for (Case c : { Case { 40, 40 }, Case { 10, 42 }, Case { 64, 96 }, Case { 31, 31 }, Case { 65, 97 } }) {
        String s;
        s.Reserve(c.requested);
        EXPECT_EQ(s.Capacity(), c.recorded) << "requested " << c.requested;
    }
}

TEST(String, AppendDoublesAndAssignmentTakesWhatItNeeds)
{
    String s;
    s.Reserve(40);
    s.Append(uint32_t(40), u'a');
    EXPECT_EQ(s.Capacity(), 40u);
    s.Append(u'b'); // outgrows 40: the larger of 41 and 80, sized by the rule
    // 80 lacks the bit worth 32, so the rule records 80 + 32 = 112.
    EXPECT_EQ(s.Capacity(), 112u);

    String assigned;
    assigned.Assign(String(uint32_t(50), u'c').Text(), 50);
    EXPECT_EQ(assigned.Capacity(), 50u);
}

TEST(String, EightBitTextIsSignExtended)
{
    const char bytes[] = { 'A', char(0x7F), char(0x80), char(0xFF), 0 };
    String s(bytes);
    ASSERT_EQ(s.Length(), 4u);
    EXPECT_EQ(s[0], u'A');
    EXPECT_EQ(s[1], char16_t(0x007F));
    // As a signed byte 0x80 is -128, which widens to 0xFF80; 0x7F has its top bit clear and stays
    // 0x007F.
    EXPECT_EQ(s[2], char16_t(0xFF80));
    EXPECT_EQ(s[3], char16_t(0xFFFF));
}

TEST(String, SubStringKeepsTheOldCharacters)
{
    String text("abcdef");
    SubString window(text, 1, 3);
    String other(text);
    other.MutableText()[1] = u'X';
    text = String("changed");
    EXPECT_EQ(window.ToString(), String("bcd"));
    EXPECT_EQ(window[0], u'b');
    // Index 3 is past the window's end although the source had an 'e' there. This exception is
    // thrown by value, unlike the pointers that Insert and Replace throw.
    EXPECT_THROW(window[3], RangeException);
}

TEST(String, RangeErrorsThrowThePointer)
{
    String s("abc");
    EXPECT_THROW(s.Insert(4, 1, u'x'), RangeException*);
    EXPECT_THROW(s.Replace(5, 1, String("x")), RangeException*);
    // Reading operations clamp instead.
    EXPECT_EQ(s.Substring(10), String());
    EXPECT_EQ(s.Substring(1, 100), String("bc"));
    EXPECT_EQ(s.Erase(10).Length(), 3u);
}

TEST(String, EditingAndSearching)
{
    String s("one two one");
    EXPECT_EQ(s.Find(String("one")), 0u);
    EXPECT_EQ(s.Find(String("one"), 1), 8u);
    EXPECT_EQ(s.Find(String("three")), String::npos);
    EXPECT_EQ(s.FindFirstOf(String(" ")), 3u);
    EXPECT_EQ(s.FindFirstNotOf(String("one")), 3u);
    // Going back from the end, "one", the space and the 'o' of "two" are all in the set, so the
    // 'w' at 5 is the first outsider.
    EXPECT_EQ(s.FindLastNotOf(String("one ")), 5u);
    s.ReplaceAll(String("one"), String("1"));
    EXPECT_EQ(s, String("1 two 1"));
    s.ReplaceAll(String("1"), String("11")); // the replacement is not rescanned
    EXPECT_EQ(s, String("11 two 11"));
    s.Replace(3, 3, String("three"));
    EXPECT_EQ(s, String("11 three 11"));
    s.Insert(0, 2, u'-');
    EXPECT_EQ(s, String("--11 three 11"));
    // Appending a part of itself.
    String self("abc");
    // Source and target are one object, so growing must not lose the characters still to be
    // copied.
    self.Append(self, 1);
    EXPECT_EQ(self, String("abcbc"));
    String numbers;
    numbers.AppendInt(-2147483647 - 1).Append(" ").AppendUInt64(18446744073709551615ull);
    EXPECT_EQ(numbers, String("-2147483648 18446744073709551615"));
}

TEST(String, ComparisonRules)
{
    EXPECT_LT(String("ab").Compare(String("abc")), 0);
    EXPECT_GT(String("b").Compare(String("abc")), 0);
    EXPECT_LT(String("B").Compare(String("a")), 0); // by code unit
    EXPECT_EQ(String("HeLLo").CompareNoCase(String("hello")), 0);
    // Only A-Z fold, so 'Z' compares as 'z' (0x7A), above '[' (0x5B); other
    // letters keep their case.
    EXPECT_GT(String("Z").CompareNoCase(String("[")), 0);
    String upper(u"\u00C9"), lower(u"\u00E9");
    EXPECT_NE(upper.CompareNoCase(lower), 0);
}

TEST(String, Utf8Boundary)
{
    String s = String::FromUtf8("caf\xC3\xA9 \xF0\x9F\x8E\xB5");
    // Three letters, one unit for U+00E9, a space and a surrogate pair for the four-byte sequence
    // make 7.
    ASSERT_EQ(s.Length(), 7u);
    EXPECT_EQ(s[3], char16_t(0xE9));
    EXPECT_EQ(s[5], char16_t(0xD83C));
    EXPECT_EQ(s.ToUtf8(), "caf\xC3\xA9 \xF0\x9F\x8E\xB5");
    // Broken sequences become U+FFFD and never swallow the next character.
    String broken = String::FromUtf8("a\xC3(b\xE2\x82");
    // 0xC3 wants a continuation byte and '(' is none, so only 0xC3 is replaced; the cut-off 0xE2
    // 0x82 at the end gives a single U+FFFD.
    EXPECT_EQ(broken, String(u"a\uFFFD(b\uFFFD"));
}

TEST(ByteString, SharesLikeString)
{
    ByteString a("bytes", 5);
    ByteString b(a);
    EXPECT_EQ(a.Bytes(), b.Bytes());
    EXPECT_EQ(a.ShareCount(), 1u);
    EXPECT_EQ(b.View(), "bytes");
    EXPECT_EQ(a.Capacity(), 37u);
}
