/*
 * Checks how a configuration is parsed, encoded, saved and loaded, first in memory and then
 * through real files in a temporary folder. The in-memory tests compare a flat dump or the encoded
 * bytes. The file tests save or load by native path, then look at both the bytes on disk and the
 * names left in the folder, since stray files count as failures. Holding a file is tested with
 * several configurations at once, where the lifetime of each object decides how long its lock
 * lasts.
 */
#include "StorageTestSupport.h"

#include "storage/Config.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

struct Entry {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
};

// Flattens sections and keys in stored order, so a comparison also checks order. Keys outside a
// named section show as "[]Key=value|", and a configuration without keys gives an empty string.
std::string Dump(const Config& config)
{
    std::string out;
    for (const Config::Section& section : config.Sections())
        for (const Config::Key& key : section.keys)
            out += "[" + section.name.ToUtf8() + "]" + key.name.ToUtf8() + "=" + key.value.ToUtf8() + "|";
    return out;
}

TEST(ConfigParseTest, Table)
{
    // The row with [A], [b] and [a] shows the merge rule: names match without letter case, so
    // "X=3" replaces the value of "x" in place, keeps the first spelling, and "z" joins the first
    // section. The result is "[A]x=3|[A]z=4|[b]Y=2|".
    struct Case {
        const char* text;
        const char* parsed;
    } cases[] = {
        { "Language=EN\r\n[App]\r\nName = Title \r\n", "[]Language=EN|[App]Name=Title|" },
        { "; comment\r\n// another\r\nREM third\r\nrem fourth\r\nKey=1", "[]Key=1|" },
        { "/* block\r\n over lines */ Key=2", "[]Key=2|" },
        { "Key=a ; b", "[]Key=a ; b|" },
        { "Key= ;comment\r\nNext line\r\nOther=3", "[]Key=Next line|[]Other=3|" },
        { "Bare\r\nKey=v", "[]Bare=|[]Key=v|" },
        { "=orphan\r\nKey=v", "[]Key=v|" },
        { "[Broken\r\nKey=v", "[]Key=v|" },
        { "[ Spaced ] trailing\r\nKey=v", "[Spaced]Key=v|" },
        { "[A]\nx=1\n[b]\nY=2\n[a]\nX=3\nz=4", "[A]x=3|[A]z=4|[b]Y=2|" },
        { "Key=\"  quoted\"", "[]Key=\"  quoted\"|" },
        { "REMARK=5", "[]REMARK=5|" },
        { "/* never closed\r\nKey=v", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        // A new object for each row, so that no section of an earlier row can show up in the dump.
        Config config;
        config.Parse(String(c.text));
        EXPECT_EQ(Dump(config), c.parsed) << c.text;
    }
}

TEST(ConfigParseTest, ByteOrderMarksAndEightBitText)
{
    // After the mark, each pair is one UTF-16 unit: 0x16, 0x04 in little order and 0x04, 0x16 in
    // big order both give U+0416.
    const uint8_t little[] = { 0xFF, 0xFE, 'K', 0, '=', 0, 0xE9, 0, 0x16, 0x04 };
    const uint8_t big[] = { 0xFE, 0xFF, 0, 'K', 0, '=', 0, 0xE9, 0x04, 0x16 };
    // Without a mark each byte becomes one character, widened with its sign: 0xE9 is -23 as a
    // signed byte and so turns into 0xFFE9, not 0x00E9.
    const uint8_t narrow[] = { 'K', '=', 0xE9 };
    EXPECT_EQ(Config::Decode(little, sizeof little), String(u"K=\u00e9\u0416"));
    EXPECT_EQ(Config::Decode(big, sizeof big), String(u"K=\u00e9\u0416"));
    EXPECT_EQ(Config::Decode(narrow, sizeof narrow), String(u"K=\uffe9"));
}

TEST(ConfigWriteTest, LayoutQuotingAndEncoding)
{
    Config config;
    // The unnamed section is set second but must be written first, because keys after a "[App]"
    // line would belong to that section. "app" must find the existing "App" instead of starting
    // another section.
    config.SetValue(u"App", u"Name", u"Title");
    config.SetValue(u"", u"Language", u"EN");
    config.SetValue(u"app", u"Edge", u"  x");
    EXPECT_EQ(config.Encode(), "Language=EN\r\n\r\n[App]\r\nName=Title\r\nEdge=\"  x\"\r\n\r\n");
    // One character outside ASCII switches the whole output to UTF-16 with a byte-order mark.
    config.SetValue(u"App", u"Name", u"Tit\u00e9");
    std::string wide = config.Encode();
    ASSERT_GE(wide.size(), 2u);
    // The explicit length of 4 keeps the zero byte, the high half of "L", which would otherwise
    // end the literal.
    EXPECT_EQ(wide.substr(0, 4), std::string("\xFF\xFEL\0", 4));
}

class ConfigFileTest : public ::testing::Test {
protected:
    Path File(const char* name) { return NativePath(folder / name); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};

TEST_F(ConfigFileTest, RoundTripsEveryValueThroughBothEncodings)
{
    struct Case {
        const char16_t* value;
        bool wide;
    } cases[] = {
        { u"plain", false },
        { u"  two leading", false },
        { u"Gr\u00fc\u00dfe \u0416", true },
        { u"\uffe9 sign-extended byte", true },
    };
    for (const Case& c : cases) {
        Config config;
        config.SetValue(u"", u"Language", u"EN");
        config.SetValue(u"Section", u"Key", c.value);
        ASSERT_TRUE(config.Save(File("UserData.ini"), false));
        std::string bytes = ReadText(folder / "UserData.ini");
        // A search that may only match at position 0 is a test for the prefix, here the UTF-16
        // little-endian mark.
        EXPECT_EQ(bytes.rfind("\xFF\xFE", 0) == 0, c.wide) << String(c.value).ToUtf8();
        Config loaded;
        ASSERT_TRUE(loaded.Load(File("UserData.ini"), false));
        String value;
        // Looked up in another letter case than it was saved in.
        ASSERT_TRUE(loaded.GetValue(u"SECTION", u"key", value));
        String expected(c.value);
        // The quotes that protect leading blanks on disk are kept on loading, so "  two leading"
        // comes back with a quote at each end.
        if (expected[0] == u' ')
            expected = String(u"\"") + expected + u"\"";
        EXPECT_EQ(value, expected);
    }
    EXPECT_EQ(Names(), std::vector<std::string> { "UserData.ini" }) << "no temporary file is left behind";
}

TEST_F(ConfigFileTest, LoadFailures)
{
    Config config;
    EXPECT_FALSE(config.Load(File("Missing.ini"), false));
    // An empty path has to fail as an ordinary error, like a missing file.
    EXPECT_FALSE(config.Load(Path(), false));
    WriteFile(folder / "Empty.ini", "");
    ASSERT_TRUE(config.Load(File("Empty.ini"), false));
    // Even an empty file yields the unnamed section, so a successful load leaves one section to
    // look at.
    ASSERT_EQ(config.Sections().size(), 1u);
    EXPECT_TRUE(config.Sections().front().name.IsEmpty());
}

// Holding survives the saves that replace the file: the lock is a file of
// its own, so another title is kept out until the holder lets go.
TEST_F(ConfigFileTest, AHeldFileKeepsOthersOutAcrossItsSaves)
{
    WriteFile(folder / "Shared.ini", "[S]\r\nLong=a value that makes the file long\r\n");
    Config holder;
    // Passing true asks to keep the file held after the call; false only reads it.
    ASSERT_TRUE(holder.Load(File("Shared.ini"), true));
    EXPECT_FALSE(holder.Load(File("Shared.ini"), false)) << "a held file blocks further loads";

    // The second round shows that the first save, which replaced the file, did not let go of the
    // lock.
    for (int save = 0; save < 2; ++save) {
        Config other;
        EXPECT_FALSE(other.Load(File("Shared.ini"), true)) << "save " << save;
        EXPECT_TRUE(other.HeldElsewhere());
        EXPECT_FALSE(other.Load(File("Shared.ini"), false)) << "another reader is refused while it is held";
        other.SetValue(u"S", u"Intruder", u"1");
        EXPECT_FALSE(other.Save(File("Shared.ini"), false)) << "and cannot replace it";
        EXPECT_EQ(other.Problem(), String(u"is held by another program"));

        // Dropping the long key makes the new content shorter than the old, so leftover bytes
        // would show in the comparison after the loop. In the second round the key is already
        // gone.
        holder.RemoveKey(u"S", u"Long");
        holder.SetValue(u"S", u"K", u"v");
        ASSERT_TRUE(holder.Save(File("Shared.ini"), false)) << holder.Problem().ToUtf8();
    }
    // The empty unnamed section still ends with its blank line.
    EXPECT_EQ(ReadText(folder / "Shared.ini"), "\r\n[S]\r\nK=v\r\n\r\n");

    // A file made while holding is held from the start.
    Config maker;
    ASSERT_TRUE(maker.Save(File("New.ini"), true));
    Config late;
    EXPECT_FALSE(late.Load(File("New.ini"), true));

    // Assigning an empty configuration destroys the old state and with it the hold. The lock files
    // themselves stay in the folder, as the listing below shows.
    holder = Config();
    Config next;
    EXPECT_TRUE(next.Load(File("Shared.ini"), true)) << "free once the holder is gone";
    EXPECT_EQ(Names(), (std::vector<std::string> { "New.ini", "New.ini.lock", "Shared.ini", "Shared.ini.lock" }));
}

TEST_F(ConfigFileTest, SaveReplacesTheFileWhole)
{
    WriteFile(folder / "UserData.ini", "Language=FR\r\nOld=1\r\n");
    Config config;
    ASSERT_TRUE(config.Load(File("UserData.ini"), false));
    config.RemoveKey(u"", u"Old");
    config.SetValue(u"", u"Language", u"EN");
    ASSERT_TRUE(config.Save(File("UserData.ini"), false));
    EXPECT_EQ(ReadText(folder / "UserData.ini"), "Language=EN\r\n\r\n");
    EXPECT_EQ(Names(), std::vector<std::string> { "UserData.ini" });
    // A save does not create missing folders; it fails and leaves the reason in Problem().
    EXPECT_FALSE(config.Save(Path(NativeDirectory(folder.Path()).Get(), u"NoFolder/UserData.ini"), false));
    EXPECT_EQ(config.Problem(), String(u"its folder does not exist"));
}

} // namespace
} // namespace KOLVO::Testing
