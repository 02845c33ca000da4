/*
 * Turns lists of parsed fragments into numbers, flags, colours, alignments, cursor kinds and
 * strings, and checks what each conversion gives for odd or absent input. Values go through
 * ParseFragments first; a FragmentStream then walks the resulting array, each simple read taking
 * the next fragment, so the order of chained reads is the order of the values. Later tests reach
 * the same conversions through ReadKey and the key enumerators of a Script. The last one depends
 * on shared state: a script context that finds text tables has to be set before the reads and is
 * cleared after them.
 */
#include "script/FragmentStream.h"

#include "ScriptTestSupport.h"
#include "script/Script.h"
#include "script/ScriptContext.h"
#include "script/ScriptKeyEnumerators.h"
#include "storage/Path.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <cfloat>
#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

BasicArray<Fragment> Parse(const char16_t* value)
{
    BasicArray<Fragment> fragments;
    // A refused value is reported but does not end the calling test: the fatal ASSERT form returns
    // without a value, which a function with a result cannot do.
    EXPECT_TRUE(ParseFragments(String(value), fragments)) << String(value).ToUtf8();
    return fragments;
}

} // namespace

TEST(FragmentStream, Numbers)
{
    struct Case {
        const char16_t* text;
        int32_t asInt;
        uint32_t asUnsigned;
        uint8_t asByte;
    };
    // A leading 0 means octal and 0x hexadecimal, so "010" is 8, and "09" stops at the 9 and gives
    // 0. Numbers too large clamp to the target: 300 becomes 255 as a byte, and 2147483648 becomes
    // INT32_MAX as an int but fits the unsigned. Negatives differ by reader: -7 wraps to
    // 0xFFFFFFF9 as unsigned and gives 255 as a byte.
    const Case cases[] = {
        { u"42", 42, 42, 42 },
        { u"010", 8, 8, 8 },
        { u"0x10", 16, 16, 16 },
        { u"0X1f", 31, 31, 31 },
        { u"0x", 0, 0, 0 },
        { u"09", 0, 0, 0 },
        { u"-7", -7, 0xFFFFFFF9u, 255 },
        { u"+5", 5, 5, 5 },
        { u"300", 300, 300, 255 },
        { u"12abc", 12, 12, 12 },
        { u"abc", 0, 0, 0 },
        { u"0x123456789", INT32_MAX, 0xFFFFFFFFu, 255 },
        { u"-99999999999", INT32_MIN, 0xFFFFFFFFu, 255 },
        { u"4294967295", INT32_MAX, 0xFFFFFFFFu, 255 },
        { u"2147483648", INT32_MAX, 0x80000000u, 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.text).ToUtf8());
        BasicArray<Fragment> fragments = Parse(c.text);
        // The starting values differ from the results in the table, so a reader that leaves its
        // output alone fails, also where 0 is expected.
        int32_t i = -1;
        uint32_t u = 1;
        uint8_t b = 1;
        // Each reader gets a fresh stream, because a read moves its stream past the only fragment.
        FragmentStream(fragments).ReadInt(i);
        FragmentStream(fragments).ReadUnsigned(u);
        FragmentStream(fragments).ReadByte(b);
        EXPECT_EQ(i, c.asInt);
        EXPECT_EQ(u, c.asUnsigned);
        EXPECT_EQ(b, c.asByte);
    }
}

TEST(FragmentStream, Floats)
{
    struct Case {
        const char16_t* text;
        float expected;
    };
    // A comma separates fragments, so "1,5" reads as 1 and the 5 is a second fragment. Conversion
    // ends at the first character that cannot continue the number. Values beyond the range clamp
    // to FLT_MAX instead of becoming infinite, and 1e-39, which a float could still hold as a
    // denormal, has to come out as exactly 0.
    const Case cases[] = {
        { u"1.5", 1.5f },
        { u"-0.25", -0.25f },
        { u".5", 0.5f },
        { u"3.", 3.0f },
        { u"2e3", 2000.0f },
        { u"1,5", 1.0f },
        { u"1.2.3", 1.2f },
        { u"12px", 12.0f },
        { u"x", 0.0f },
        { u"1e39", FLT_MAX },
        { u"-1e300", -FLT_MAX },
        { u"1e-39", 0.0f },
        { u"1e-400", 0.0f },
        { u"0.0000000000000000000000000000000000000000001", 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.text).ToUtf8());
        float value = -123;
        BasicArray<Fragment> fragments = Parse(c.text);
        FragmentStream(fragments).ReadFloat(value);
        EXPECT_EQ(value, c.expected);
    }
}

TEST(FragmentStream, BoolsAndToggles)
{
    struct Case {
        const char16_t* text;
        bool expected;
    };
    // An unknown word such as "yes" writes false; it does not leave the output as it was.
    const Case cases[] = {
        { u"1", true },
        { u"0", false },
        { u"7", true },
        { u"true", true },
        { u"TRUE", true },
        { u"yes", false },
        { u"0x0", false },
    };
    for (const Case& c : cases) {
        bool value = !c.expected;
        BasicArray<Fragment> fragments = Parse(c.text);
        FragmentStream(fragments).ReadBool(value);
        EXPECT_EQ(value, c.expected) << String(c.text).ToUtf8();
    }
    BasicArray<Fragment> toggles = Parse(u"toggle, Toggle, true");
    // A toggle flips the flag it is given, so two in a row take it from false to true and back.
    bool flag = false;
    FragmentStream stream(toggles);
    stream.ReadBoolOrToggle(flag);
    EXPECT_TRUE(flag);
    stream.ReadBoolOrToggle(flag);
    EXPECT_FALSE(flag);
    // A plain bool does not know "toggle".
    bool plain = true;
    FragmentStream(toggles).ReadBool(plain);
    EXPECT_FALSE(plain);
}

TEST(FragmentStream, EndsAndEmptyTextsLeaveOutputs)
{
    // The blank between the commas is a fragment with an empty text. Reading it moves the stream
    // on but leaves b at -1, so 9 still lands in c; the fourth read is past the end and leaves d
    // at -2.
    BasicArray<Fragment> fragments = Parse(u"7, , 9");
    FragmentStream stream(fragments);
    int32_t a = 0, b = -1, c = 0, d = -2;
    stream.ReadInt(a).ReadInt(b).ReadInt(c).ReadInt(d);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(d, -2);
    EXPECT_TRUE(stream.AtEnd());

    Point point { 5, 6 };
    // A short list fills the members it reaches: x becomes 3 and y keeps its 6.
    BasicArray<Fragment> one = Parse(u"3");
    FragmentStream(one).ReadPoint(point);
    EXPECT_EQ(point, (Point { 3, 6 }));

    Colour colour { 0.5f, 0.5f, 0.5f, 0.25f };
    FragmentStream().ReadColor(colour);
    EXPECT_EQ(colour, (Colour { 0.5f, 0.5f, 0.5f, 0.25f }));
    // Components are given from 0 to 255, so 128 becomes 128 / 255. With three of them alpha is
    // set to 1; the 0.25 from before does not stay.
    BasicArray<Fragment> rgb = Parse(u"255, 128, 0");
    FragmentStream(rgb).ReadColor(colour);
    EXPECT_EQ(colour, (Colour { 1.0f, 128 / 255.0f, 0.0f, 1.0f }));

    // ReadFragment differs from the number readers at the end of the list: it empties its output.
    Fragment fragment = Fragment::FromText(String(u"stale"));
    FragmentStream().ReadFragment(fragment);
    EXPECT_TRUE(fragment.IsEmpty());
    EXPECT_EQ(FragmentStream().NextFragment(), nullptr);

    // ReadRest appends, so "kept" stays in front. "a" was already taken by NextFragment, and "b"
    // brings its child along.
    BasicArray<Fragment> rest { Fragment::FromText(String(u"kept")) };
    BasicArray<Fragment> list = Parse(u"a, b(c), d");
    FragmentStream tail(list);
    tail.NextFragment();
    tail.ReadRest(rest);
    EXPECT_EQ(Show(rest), "[kept],[b]([c]),[d]");
    EXPECT_TRUE(tail.AtEnd());

    Rect rect;
    BasicArray<Fragment> four = Parse(u"1, 2, 3.5, 4");
    FragmentStream(four).ReadRect(rect);
    EXPECT_EQ(rect, (Rect { 1, 2, 3.5f, 4 }));
}

TEST(FragmentStream, NamedCodesMatchExactText)
{
    BasicArray<Fragment> values = Parse(u"Right, center, Center, Justified, Bottom, \"Right\"");
    FragmentStream stream(values);
    // A reader takes its fragment whether or not it knows the text, so the codes after the
    // unmatched "center" still line up with h.
    HorizontalAlignment h[4] = {};
    stream.ReadHorizontalAlignment(h[0]).ReadHorizontalAlignment(h[1]).ReadHorizontalAlignment(h[2]);
    stream.ReadHorizontalAlignment(h[3]);
    EXPECT_EQ(h[0], kAlignRight);
    EXPECT_EQ(h[1], kAlignLeft);
    EXPECT_EQ(h[2], kAlignCenter);
    EXPECT_EQ(h[3], kAlignJustified);
    VerticalAlignment v = kAlignMiddle;
    stream.ReadVerticalAlignment(v);
    EXPECT_EQ(v, kAlignBottom);
    // The hash is taken over the text even when it was quoted.
    HorizontalAlignment quoted = kAlignLeft;
    stream.ReadHorizontalAlignment(quoted);
    EXPECT_EQ(quoted, kAlignRight);

    BasicArray<Fragment> cursors = Parse(u"None, Busy, GoodJob, Grabable, busy, Arrow");
    FragmentStream kinds(cursors);
    // The kinds have no starting values, so each read has to write one; "busy", in the wrong case,
    // gives kCursorDefault.
    CursorKind k[6];
    for (CursorKind& kind : k)
        kinds.ReadCursorKind(kind);
    EXPECT_EQ(k[0], kCursorNone);
    EXPECT_EQ(k[1], kCursorBusy);
    EXPECT_EQ(k[2], kCursorGoodJob);
    EXPECT_EQ(k[3], kCursorGrabable);
    EXPECT_EQ(k[4], kCursorDefault);
    EXPECT_EQ(k[5], kCursorDefault);
}

TEST(FragmentStream, KeyReadersAndEnumerators)
{
    // Values are not parsed while loading, because the escape in Bad would fail the whole load;
    // this way it fails only its own read.
    Script script;
    ASSERT_TRUE(script.LoadFromText(
        String(u"[S]\nName = \"A, B\"\nOn = TRUE\nCount = 0x20\nAlign = Center\nList = 1, 2\nList = 3\nBad = x\\q"),
        false));
    String name(u"old");
    bool on = false;
    uint32_t count = 0;
    HorizontalAlignment align = kAlignLeft;
    EXPECT_TRUE(ReadKey(script, String(u"S"), String(u"Name"), name));
    EXPECT_TRUE(ReadKey(script, String(u"S"), String(u"On"), on));
    EXPECT_TRUE(ReadKey(script, String(u"S"), String(u"Count"), count));
    EXPECT_TRUE(ReadKey(script, String(u"S"), String(u"Align"), align));
    EXPECT_EQ(name, String(u"A, B"));
    EXPECT_TRUE(on);
    EXPECT_EQ(count, 32u);
    EXPECT_EQ(align, kAlignCenter);
    // A missing key and a value that does not parse both return false and keep the name read
    // earlier.
    EXPECT_FALSE(ReadKey(script, String(u"S"), String(u"Missing"), name));
    EXPECT_FALSE(ReadKey(script, String(u"S"), String(u"Bad"), name));
    EXPECT_EQ(name, String(u"A, B"));

    // Key names match in any ASCII case, and both List keys arrive in file order. The string
    // enumerator keeps the raw value "1, 2", the fragment one the parsed list.
    ScriptKeyFragmentsEnumerator fragments;
    ScriptKeyStringEnumerator strings;
    ScriptKeyFragmentStreamEnumerator streams;
    EXPECT_TRUE(script.EnumerateKeys(String(u"S"), String(u"list"), fragments));
    EXPECT_TRUE(script.EnumerateKeys(String(u"S"), String(u"LIST"), strings));
    EXPECT_TRUE(script.EnumerateKeys(String(u"S"), String(u"List"), streams));
    ASSERT_EQ(fragments.fragments.size(), 2u);
    EXPECT_EQ(Show(fragments.fragments[0]), "[1],[2]");
    EXPECT_EQ(strings.values, (BasicArray<String> { String(u"1, 2"), String(u"3") }));
    ASSERT_EQ(streams.streams.size(), 2u);
    int32_t second = 0;
    streams.streams[0].NextFragment();
    streams.streams[0].ReadInt(second);
    EXPECT_EQ(second, 2);
}

namespace {

// Resolves a file reference to a file of a folder when its search-path child
// names "Text" or nothing.
class FolderContext : public ScriptContext {
public:
    explicit FolderContext(const std::string& folder)
        : m_folder(folder)
    {
    }
    // A reference without children, or with empty parentheses, leaves searchPath empty and is
    // accepted. out is written only once the path is known to be a file, so a failure leaves the
    // caller's path alone.
    bool ResolveFile(const Fragment& reference, Path& out) override
    {
        String searchPath;
        FragmentStream(reference).ReadString(searchPath);
        if (!searchPath.IsEmpty() && searchPath != String(u"Text"))
            return false;
        Path path;
        if (!path.Navigate(String::FromUtf8("file" + m_folder + "/") + reference.TextString()) || !path.IsFile())
            return false;
        out = path;
        return true;
    }
    Script* GetScript(const Fragment&) override { return nullptr; }

private:
    std::string m_folder;
};

} // namespace

TEST(FragmentStream, LocalizedTextsGoThroughTheResolvedTable)
{
    ASSERT_TRUE(RegisterStorageFactories());
    TempFolder folder;
    // After the leading "1" come names and texts in turn, each ended by a null; the last pair has
    // an empty text. The literal's own closing null is not written, hence the size less one.
    const char table[] = "1\0TITLE\0Main menu\0Empty\0\0";
    WriteFile(folder / "Menu.loc", table, sizeof table - 1);
    FolderContext context(folder.Path());
    SetScriptContext(&context);

    struct Case {
        const char16_t* value;
        const char* expected;
    };
    // The fragment's text is the name to look up and its child is the file. A table that is found
    // but lacks the name gives an empty text, while a file that does not resolve leaves the output
    // unchanged.
    const Case cases[] = {
        { u"Title(Menu.loc)", "Main menu" },
        { u"title(Menu.loc())", "Main menu" },
        { u"Title(Menu.loc(Text))", "Main menu" },
        { u"Missing(Menu.loc)", "" },
        { u"Title(Other.loc)", "unchanged" },
        { u"Title(Menu.loc(Elsewhere))", "unchanged" },
        { u"Title(())", "unchanged" },
        { u"Plain", "Plain" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.value).ToUtf8());
        BasicArray<Fragment> fragments = Parse(c.value);
        String text(u"unchanged");
        FragmentStream(fragments).ReadString(text);
        EXPECT_EQ(text.ToUtf8(), c.expected);
        SubString view(String(u"unchanged"));
        FragmentStream(fragments).ReadSubString(view);
        EXPECT_EQ(view.ToString().ToUtf8(), c.expected);
    }
    // The context is a local, so the pointer to it is withdrawn before it is destroyed.
    SetScriptContext(nullptr);
}
