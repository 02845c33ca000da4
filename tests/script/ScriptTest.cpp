/*
 * Reads script text into sections and keys, looks them up, walks them and decodes them from bytes
 * and files. Structure is compared through a one-line dump, parsed values through their printed
 * fragments. The flag given to each load decides when values are parsed: at once, so that a bad
 * value stops the load, or at lookup, so that it fails only there. The file tests register the
 * storage factories first and then load through paths.
 */
#include "script/Script.h"

#include "ScriptTestSupport.h"
#include "storage/Path.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// Sections and keys as "[name] key=value; key=value | [next] ...".
std::string Dump(const Script& script)
{
    std::string out;
    for (const Script::Section* section : script.Sections()) {
        if (!out.empty())
            out += " | ";
        out += "[" + section->name.ToUtf8() + "]";
        for (const Script::Key* key : section->keys)
            out += " " + key->name.ToUtf8() + "=" + key->value.ToUtf8() + ";";
    }
    return out;
}

std::string Loaded(const char* text, bool parseValues = false)
{
    Script script;
    // A failed load is dumped as well, so a test can see how far the reading got.
    if (!script.LoadFromText(String::FromUtf8(text), parseValues))
        return "error: " + Dump(script);
    return Dump(script);
}

class Collect : public Script::KeyEnumerator {
public:
    bool Key(const Script::Key& key, const String& value, BasicArray<Fragment>& fragments) override
    {
        // The key is recorded before the limit is checked, so with a limit of 2 the second key is
        // still kept and the false returned for it ends the walk.
        seen.push_back(key.name.ToUtf8() + "=" + Show(fragments));
        return seen.size() < limit;
    }
    std::vector<std::string> seen;
    size_t limit { 100 };
};

} // namespace

TEST(Script, LineRules)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Keys before the first header go to a section without a name, which is there even for an
    // empty text. Comments count only where content begins, so "k = 1 // Size" keeps its tail in
    // the raw value. For "Image = ; none" the value is still empty after the comment, the blank
    // line is skipped, and the whole line "Class = Control" becomes the value of Image; After then
    // starts a key of its own.
    const Case cases[] = {
        { "", "[]" },
        { "Top = 1\n[A]\nKey = v", "[] Top=1; | [A] Key=v;" },
        // Headers that repeat a name in another case continue one section.
        { "[Viewport]\na=1\n[Other]\nx=0\n[VIEWPORT]\nb=2", "[] | [Viewport] a=1; b=2; | [Other] x=0;" },
        { "[  Spaced /* c */ ] trailing text\nk=v", "[] | [Spaced /* c */] k=v;" },
        { "[/* c */Named]\nk=v", "[] | [Named] k=v;" },
        // A '[' without ']' on its line leaves the section as it was.
        { "[A]\n[Broken\nk=v", "[] | [A] k=v;" },
        { "[A]\nk=v\n[Unclosed", "[] | [A] k=v;" },
        { "Bare\nEmpty =\nNext = 1", "[] Bare=; Empty=; Next=1;" },
        // Comments where a line's content begins.
        { "; note\n// note\n/* block\nover lines */ k = v", "[] k=v;" },
        { "k = 1 ; Size", "[] k=1 ; Size;" },
        { "k = 1 // Size", "[] k=1 // Size;" },
        // A value that is only a comment takes the next line that holds text.
        { "Image = ; none\n\n  Class = Control\nAfter = 2", "[] Image=Class = Control; After=2;" },
        { "Image = /* none */\nNext = 1", "[] Image=Next = 1;" },
        { "Image = /* inline */ pic.bmp", "[] Image=pic.bmp;" },
        // Lines with an empty name are passed over.
        { "= lost\nk = v", "[] k=v;" },
        { "k\t=\t v \t\r\nl=w\r\n", "[] k=v; l=w;" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Loaded(c.text), c.expected);
    }
}

TEST(Script, FailuresKeepWhatWasRead)
{
    EXPECT_EQ(Loaded("a = 1\n/* never closed"), "error: [] a=1;");
    // The key is made before its value is read, so it stays, with an empty value, when the comment
    // never closes.
    EXPECT_EQ(Loaded("a = /* never closed"), "error: [] a=;");
    // With parsing on, the key with the bad value is kept but the load ends there, and c is not
    // reached.
    EXPECT_EQ(Loaded("a = 1\nb = bad\\q\nc = 3", true), "error: [] a=1; b=bad\\q;");
    // Without parsing at load time the bad value only fails its own lookup.
    Script script;
    ASSERT_TRUE(script.LoadFromText(String(u"[S]\nb = bad\\q\nc = 3"), false));
    BasicArray<Fragment>* fragments = nullptr;
    EXPECT_FALSE(script.GetKey(String(u"S"), String(u"b"), fragments));
    ASSERT_TRUE(script.GetKey(String(u"S"), String(u"c"), fragments));
    EXPECT_EQ(Show(*fragments), "[3]");
    // The walk parses values too and fails at b, the first key, before the collector is called for
    // it.
    Collect all;
    EXPECT_FALSE(script.EnumerateKeys(String(u"S"), all));
    EXPECT_TRUE(all.seen.empty());
}

TEST(Script, LookupIgnoresAsciiCaseOnly)
{
    Script script;
    ASSERT_TRUE(script.LoadFromText(String(u"[Viewport]\nImage = a.bmp\n[\u00C9t\u00E9]\nk = 1"), true));
    BasicArray<Fragment>* fragments = nullptr;
    ASSERT_TRUE(script.GetKey(String(u"VIEWPORT"), String(u"image"), fragments));
    EXPECT_EQ(Show(*fragments), "[a.bmp]");
    // Only the ASCII letters are folded: U+00C9 and U+00E9 are the two cases of one letter, yet
    // they make different section names.
    EXPECT_NE(script.FindSection(String(u"\u00C9t\u00E9")), nullptr);
    EXPECT_EQ(script.FindSection(String(u"\u00E9t\u00E9")), nullptr);
    // Adding a section under a name that exists in another case returns null and does not hand
    // back the one there.
    EXPECT_EQ(script.AddSection(String(u"viewport")), nullptr);
    EXPECT_FALSE(script.GetKey(String(u"Missing"), String(u"Image"), fragments));
    EXPECT_FALSE(script.GetKey(String(u"Viewport"), String(u"Missing"), fragments));
}

TEST(Script, RepeatedKeysStayInFileOrder)
{
    Script script;
    // The header [s] continues [S], so its image key comes third, after the two from the first
    // part.
    ASSERT_TRUE(script.LoadFromText(
        String(u"[S]\nImage = first\nOther = x\nIMAGE = second\n[s]\nimage = third\nLast = y"), true));
    BasicArray<Fragment>* fragments = nullptr;
    ASSERT_TRUE(script.GetKey(String(u"S"), String(u"Image"), fragments));
    EXPECT_EQ(Show(*fragments), "[first]");

    Collect images;
    EXPECT_TRUE(script.EnumerateKeys(String(u"S"), String(u"image"), images));
    EXPECT_EQ(images.seen, (std::vector<std::string> { "Image=[first]", "IMAGE=[second]", "image=[third]" }));

    // A walk the enumerator stops early still returns true; false is for a section that does not
    // exist.
    Collect two;
    two.limit = 2;
    EXPECT_TRUE(script.EnumerateKeys(String(u"S"), two));
    EXPECT_EQ(two.seen, (std::vector<std::string> { "Image=[first]", "Other=[x]" }));
    EXPECT_FALSE(script.EnumerateKeys(String(u"T"), two));

    Script::Section* section = script.FindSection(String(u"S"));
    ASSERT_NE(section, nullptr);
    // An empty name is refused, in line with the loader, which passes over "= lost". A repeated
    // name is accepted, and FindKey goes on giving the first.
    EXPECT_EQ(section->AddKey(String(), String(u"v")), nullptr);
    ASSERT_NE(section->AddKey(String(u"image"), String(u"fourth")), nullptr);
    EXPECT_EQ(section->FindKey(String(u"Image"))->value, String(u"first"));
}

TEST(Script, Decoding)
{
    const std::string ascii = "[A]\r\nk = v(1)\r\n";
    // The two vectors start with the little-endian and big-endian byte order marks. Each ASCII
    // character follows as two bytes, so both have to decode to the same script as the plain
    // bytes.
    std::vector<uint8_t> little { 0xFF, 0xFE }, big { 0xFE, 0xFF };
    for (char c : ascii) {
        little.insert(little.end(), { uint8_t(c), 0 });
        big.insert(big.end(), { 0, uint8_t(c) });
    }
    Script plain, fromLittle, fromBig;
    ASSERT_TRUE(plain.LoadFromMemory(ascii.data(), ascii.size(), true));
    ASSERT_TRUE(fromLittle.LoadFromMemory(little.data(), little.size(), true));
    ASSERT_TRUE(fromBig.LoadFromMemory(big.data(), big.size(), true));
    EXPECT_EQ(Dump(plain), "[] | [A] k=v(1);");
    EXPECT_EQ(Dump(fromLittle), Dump(plain));
    EXPECT_EQ(Dump(fromBig), Dump(plain));

    // An odd size loses the last byte; the mark is not text.
    little.push_back('x');
    // The text has 15 characters, so the vector holds 2 + 30 + 1 = 33 bytes, and 15 characters
    // come out.
    EXPECT_EQ(Script::DecodeBytes(little.data(), little.size()).Length(), ascii.size());
    const uint8_t odd[] = { 0xFF, 0xFE, 'a', 0, 'b' };
    EXPECT_EQ(Script::DecodeBytes(odd, sizeof odd), String(u"a"));
    // Bytes above 0x7F widen with their sign; there is no UTF-8.
    const uint8_t high[] = { 'a', 0xE9, 0xC3, 0xA9 };
    String widened = Script::DecodeBytes(high, sizeof high);
    ASSERT_EQ(widened.Length(), 4u);
    // 0xE9 is -23 as a signed byte and widens to 0xFFE9. The pair 0xC3 0xA9, one letter in UTF-8,
    // stays two characters, which makes the length 4.
    EXPECT_EQ(widened[1], char16_t(0xFFE9));
    EXPECT_EQ(widened[2], char16_t(0xFFC3));
}

namespace {

class ScriptFileTest : public ::testing::Test {
protected:
    // The factories have to be there before At navigates a "file" path.
    void SetUp() override { ASSERT_TRUE(RegisterStorageFactories()); }
    Path At(const std::string& native)
    {
        Path path;
        EXPECT_TRUE(path.Navigate(String::FromUtf8("file" + native)));
        return path;
    }
    TempFolder folder;
};

} // namespace

TEST_F(ScriptFileTest, LoadsThroughTheStorageTreeAndKeepsThePathOnSuccess)
{
    WriteFile(folder / "Start.ini", "[App]\nProductName = Demo\n");
    WriteFile(folder / "Bad.ini", "[App]\nProductName = \"open\n");
    Script script;
    Path good = At(folder / "Start.ini");
    ASSERT_TRUE(script.Load(good, true));
    EXPECT_EQ(script.GetPath().FullText(true), good.FullText(true));
    BasicArray<Fragment>* fragments = nullptr;
    ASSERT_TRUE(script.GetKey(String(u"app"), String(u"productname"), fragments));
    EXPECT_EQ(Show(*fragments), "[Demo]");

    // A value that does not parse, a missing file and an empty path each fail, and the script goes
    // on naming the file it last loaded successfully.
    EXPECT_FALSE(script.Load(At(folder / "Bad.ini"), true));
    EXPECT_FALSE(script.Load(At(folder / "Missing.ini"), true));
    EXPECT_FALSE(script.Load(Path(), true));
    EXPECT_EQ(script.GetPath().FullText(true), good.FullText(true));
    // The open quote is an error only to the value parser, so the same file loads when parsing is
    // left for later.
    EXPECT_TRUE(script.Load(At(folder / "Bad.ini"), false));
}
