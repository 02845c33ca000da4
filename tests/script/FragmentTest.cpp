/*
 * Splits script values into fragments, each with a text, a quote mark and children, and writes
 * fragments back as text. The parser table compares a printed form: brackets hold the text, a
 * leading q marks quotes, parentheses hold the children, and a refused value prints as "error".
 * Further tests fix the rules other code relies on, such as the hash, the sharing of text storage,
 * equality and the nesting limit. The writer is held to the parser: what it writes has to parse
 * into equal fragments.
 */
#include "script/Fragment.h"

#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

TEST(Fragment, ParserTable)
{
    struct Case {
        std::u16string value;
        std::string expected;
    };
    // Commas separate and do not end, so "," gives two empty fragments and "f()" has one empty
    // child. A value of only blanks or comments gives no fragment at all, while a pair of quotes
    // with nothing inside gives one.
    const Case cases[] = {
        // Lists and nesting.
        { u"Points(10, 20), Name", "[Points]([10],[20]),[Name]" },
        { u"a,,b", "[a],[],[b]" },
        { u"a,", "[a],[]" },
        { u",", "[],[]" },
        { u"f()", "[f]([])" },
        { u"f(,)", "[f]([],[])" },
        { u"Message(Viewport(Show))", "[Message]([Viewport]([Show]))" },
        { u"Message((Clicked))", "[Message]([]([Clicked]))" },
        { u"a b  c ", "[a b  c]" },
        { u"  lead", "[lead]" },
        { u"f (x)", "[f]([x])" },
        { u"", "" },
        { u" \t ", "" },
        // Quotes.
        { u"\"a, b\"", "q[a, b]" },
        { u"\" padded \"", "q[ padded ]" },
        { u"\"x\"(1)", "q[x]([1])" },
        { u"\"\"", "q[]" },
        { u"\"a/b//c\"", "q[a/b//c]" },
        { u"\"say \\\"hi\\\"\"", "q[say \"hi\"]" },
        { u"\"open", "error" },
        { u"ab\"c\"", "error" },
        { u"\"a\"b", "error" },
        { u"\"a\" , b", "q[a],[b]" },
        // Escapes, inside and outside quotes.
        { u"a\\tb", "[a\tb]" },
        { u"a\\Nb\\nc", "[a\nb\nc]" },
        { u"back\\\\slash", "[back\\slash]" },
        { u"\\\"lead", "[\"lead]" },
        { u"bad\\q", "error" },
        { u"dangling\\", "error" },
        // Parentheses.
        { u"f(a", "error" },
        { u"a)", "error" },
        { u"f(a)b", "error" },
        { u"f(a) , b", "[f]([a]),[b]" },
        { u"f(a)(b)", "error" },
        // Comments.
        { u"1 // Size", "[1 ]" },
        { u"1 ; Size", "[1 ; Size]" },
        { u"a, // rest", "[a],[]" },
        { u"// all", "" },
        { u"a /* c */ b", "[a  b]" },
        { u"a/*c*/", "[a]" },
        { u"/* c */ a", "[a]" },
        { u"a /* open", "error" },
        { u"a/b", "[a/b]" },
        { u"f(a // c", "error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.value.c_str(), uint32_t(c.value.size())).ToUtf8());
        EXPECT_EQ(Parsed(c.value), c.expected);
    }
}

TEST(Fragment, HashIsCaseSensitiveAndOnlyForUnquotedText)
{
    BasicArray<Fragment> fragments;
    ASSERT_TRUE(ParseFragments(String(u"Play, PLAY, \"Play\", ,x"), fragments));
    ASSERT_EQ(fragments.size(), 5u);
    EXPECT_EQ(fragments[0].Hash(), KeywordHash(u"Play"));
    EXPECT_NE(fragments[1].Hash(), fragments[0].Hash());
    // Hash() is 0 for quoted text and for empty text, so code that wants the hash of a quoted text
    // has to take it over the text itself.
    EXPECT_EQ(fragments[2].Hash(), 0u);
    EXPECT_EQ(fragments[3].Hash(), 0u);
    // 5381 * 33 ^ 'x', in 32-bit arithmetic.
    EXPECT_EQ(fragments[4].Hash(), (5381u * 33u) ^ uint32_t(u'x'));
}

TEST(Fragment, TextSharesTheValueUnlessTheParserChangedIt)
{
    String value(u"Plain, Esc\\t, Com/**/ment");
    BasicArray<Fragment> fragments;
    ASSERT_TRUE(ParseFragments(value, fragments));
    ASSERT_EQ(fragments.size(), 3u);
    // An unchanged text is a view into the value's own buffer, starting here at its first
    // character. An escape or an inner comment means the text is no longer a run of the value, so
    // those two get a buffer of their own.
    EXPECT_EQ(fragments[0].Text().Data(), value.Text());
    EXPECT_EQ(fragments[0].Text().Base().Text(), value.Text());
    EXPECT_NE(fragments[1].Text().Base().Text(), value.Text());
    EXPECT_NE(fragments[2].Text().Base().Text(), value.Text());
    EXPECT_EQ(fragments[2].TextString(), String(u"Comment"));
}

TEST(Fragment, EqualityCoversQuotesTextAndChildren)
{
    // The comparison is made on parsed fragments, so blanks around the 1 do not count, while
    // quotes, case and the number of children do.
    EXPECT_EQ(Fragment(String(u"Score(1)")), Fragment(String(u"Score( 1 )")));
    EXPECT_NE(Fragment(String(u"Score(1)")), Fragment(String(u"Score(\"1\")")));
    EXPECT_NE(Fragment(String(u"Score(1)")), Fragment(String(u"score(1)")));
    EXPECT_NE(Fragment(String(u"Score(1)")), Fragment(String(u"Score(1,2)")));
    // Zero or several fragments give an empty one.
    EXPECT_TRUE(Fragment(String(u"a, b")).IsEmpty());
    EXPECT_FALSE(Fragment(String(u"a, b")).HasChildren());
}

TEST(Fragment, NestingBeyondTheLimitIsRefused)
{
    // Both texts are balanced, so the depth alone decides: kMaxFragmentDepth open parentheses are
    // refused and one fewer is accepted.
    std::u16string deep(kMaxFragmentDepth, u'(');
    deep += std::u16string(kMaxFragmentDepth, u')');
    EXPECT_EQ(Parsed(deep), "error");
    std::u16string fine(kMaxFragmentDepth - 1, u'(');
    fine += std::u16string(kMaxFragmentDepth - 1, u')');
    EXPECT_NE(Parsed(fine), "error");
}

TEST(Fragment, WriterRoundTrips)
{
    const char16_t* values[] = {
        u"Points(10, 20), Name",
        u"\"a, b\", plain",
        u"a,,b",
        u"f()",
        u"\"tab\\there\", \"quote\\\"d\", back\\\\slash",
        u"\" lead\", \"trail \"",
        u"Message(Viewport(Show), (Clicked))",
        u"\"http://x/*y*/\"",
    };
    for (const char16_t* value : values) {
        SCOPED_TRACE(String(value).ToUtf8());
        BasicArray<Fragment> first, second;
        ASSERT_TRUE(ParseFragments(String(value), first));
        String written;
        WriteFragments(first, written);
        ASSERT_TRUE(ParseFragments(written, second)) << written.ToUtf8();
        // Fragments are compared, not texts, since the writer may space a list differently. The
        // quote mark takes part, so a writer that dropped needless quotes would fail here.
        EXPECT_EQ(first, second) << written.ToUtf8();
    }
}

TEST(Fragment, WriterEscapesAndQuotes)
{
    struct Case {
        Fragment fragment;
        std::u16string expected;
    };
    // FromText takes its text as it is, so "a,b" is one fragment containing a comma. Written bare
    // it would read back as two, which is why the writer has to quote it.
    Fragment nested = Fragment::FromText(String(u"f"));
    nested.Children().push_back(Fragment::FromText(String(u"a,b")));
    nested.Children().push_back(Fragment::FromText(String(u"c")));
    Fragment quoted;
    quoted.SetText(String(u"q"), true);
    // A "\r\n" pair and a lone "\r" each become one \n escape. Tabs, quotes and backslashes are
    // escaped without adding quotes; an edge blank or a "//" needs quotes, as the parser would
    // trim the one and cut the text at the other.
    const Case cases[] = {
        { Fragment::FromText(String(u"line\r\nnext\rlast")), u"line\\nnext\\nlast" },
        { Fragment::FromText(String(u"t\t\"\\")), u"t\\t\\\"\\\\" },
        { Fragment::FromText(String(u" edge")), u"\" edge\"" },
        { Fragment::FromText(String(u"a//b")), u"\"a//b\"" },
        { quoted, u"\"q\"" },
        { nested, u"f(\"a,b\",c)" },
    };
    for (const Case& c : cases) {
        // The old text has to be gone afterwards: the writer replaces its output and does not
        // append.
        String out(u"old");
        WriteFragments(BasicArray<Fragment> { c.fragment }, out);
        EXPECT_EQ(std::u16string(out.View()), c.expected);
    }
}
