/*
 * Checks how font sections of a script become fonts, and how those fonts measure, place and paint
 * text. The fixture builds a viewport from a script and looks up its FontCache, from which the
 * tests fetch fonts by section name. Layout fills a rectangle and flags that Draw then takes, so
 * it has to run first. The last test needs no viewport: it asks the font matcher directly which
 * file stands in for a Windows face.
 */
#include "ControlsTestSupport.h"

#include "codecs/PixelFormat.h"
#include "controls/FontCache.h"
#include "fonts/FontconfigFontMatch.h"
#include "render/Font.h"

#include <fstream>
#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

class FontTest : public ControlsTest {
protected:
    // The sections differ in one point each: Tuned has a platform section with another size,
    // Unsized has no size, and Mono has a platform section without a name. The cache is found
    // through the viewport, so the viewport must be built first.
    void SetUp() override
    {
        ControlsTest::SetUp();
        std::u16string text = kScriptHeader;
        text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\n"
                u"[Red]\nName = DejaVu Sans\nSize = 20\nColor = 255, 0, 0\n"
                u"[Tuned]\nName = DejaVu Sans\nSize = 20\n"
                u"[Tuned_W32]\nClass = Font\nName = DejaVu Sans\nSize = 30\n"
                u"[Unsized]\nName = DejaVu Sans\n"
                u"[Mono]\nName = DejaVu Sans\nSize = 20\n"
                u"[Mono_W32]\nClass = DejaVu Sans Mono\nSize = 20\n";
        ASSERT_NE(MakeViewport(text.c_str()), nullptr);
        cache = FontCache::Find(*viewport);
        ASSERT_NE(cache, nullptr);
    }

    // Gives -1 when there is no font, a value that none of the expectations accept. A length of -1
    // measures up to the end of the string.
    float LineHeight(const char16_t* name)
    {
        RefPointer<Font> font = cache->GetFont(String(name));
        if (!font)
            return -1;
        Size size;
        font->Measure(size, String(u"Hg"), 0, 0, -1);
        return size.height;
    }

    FontCache* cache { nullptr };
};

TEST_F(FontTest, TheCacheKeepsEachFontOnce)
{
    RefPointer<Font> first = cache->GetFont(String(u"Body"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->GetFont(String(u"Body")), first);
    EXPECT_NE(cache->GetFont(String(u"Red")), first);
    // A name without a section is the default face, kept like the others.
    RefPointer<Font> unsectioned = cache->GetFont(String(u"NoSuchSection"));
    ASSERT_NE(unsectioned, nullptr);
    EXPECT_EQ(cache->GetFont(String(u"NoSuchSection")), unsectioned);
}

// Tuned asks for 20 in its own section and 30 in Tuned_W32, and the platform section wins. A font
// without a size still has to get some positive height.
TEST_F(FontTest, SizesAndThePlatformSection)
{
    EXPECT_EQ(LineHeight(u"Body"), 20);
    EXPECT_EQ(LineHeight(u"Tuned"), 30);
    EXPECT_GT(LineHeight(u"Unsized"), 0);
}

// Mono_W32 has no Name, so its Class gives the face and overrides the Name in Mono. Four narrow
// and four wide letters of equal width show a fixed-pitch face. The same comparison on a
// proportional font must differ, which proves that the measurement can tell the two apart.
TEST_F(FontTest, APlatformSectionWithoutANameTakesItsClassAsTheFace)
{
    RefPointer<Font> mono = cache->GetFont(String(u"Mono"));
    RefPointer<Font> sans = cache->GetFont(String(u"Body"));
    ASSERT_TRUE(mono && sans);
    Size narrow, wide;
    mono->Measure(narrow, String(u"iiii"), 0, 0, -1);
    mono->Measure(wide, String(u"MMMM"), 0, 0, -1);
    EXPECT_EQ(narrow.width, wide.width);
    sans->Measure(narrow, String(u"iiii"), 0, 0, -1);
    sans->Measure(wide, String(u"MMMM"), 0, 0, -1);
    EXPECT_LT(narrow.width, wide.width);
}

TEST_F(FontTest, OneLineIsCentredInItsBox)
{
    RefPointer<Font> font = cache->GetFont(String(u"Body"));
    ASSERT_NE(font, nullptr);
    struct Case {
        uint32_t vertical;
        int32_t top;
        int32_t bottom;
    };
    // Vertical 0 is top, 1 bottom and 2 centre. A line of 20 in a box of 45 leaves 25: the bottom
    // case starts at 25, the centred one at 12, half of 25 rounded down.
    const Case cases[] = { { 0, 0, 20 }, { 2, 12, 32 }, { 1, 25, 45 } };
    for (const Case& c : cases) {
        IntRect rect;
        uint32_t flags = 0;
        font->Layout(rect, flags, String(u"Hi"), 0, -1, { 0, 0, 200, 45 }, c.vertical, 0);
        EXPECT_EQ(rect.top, c.top) << c.vertical;
        EXPECT_EQ(rect.bottom, c.bottom) << c.vertical;
    }
}

// Red text on white leaves the red channel at 255 and lowers green and blue equally, whatever the
// coverage of a pixel. That lets the loop check antialiased edges without knowing the glyph
// shapes.
TEST_F(FontTest, TextTakesTheFontsColour)
{
    RefPointer<Font> font = cache->GetFont(String(u"Red"));
    ASSERT_NE(font, nullptr);
    constexpr int kWidth = 64, kHeight = 32;
    std::vector<uint32_t> pixels(kWidth * kHeight, 0x00FFFFFF);
    BitmapInfo target;
    target.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    target.width = kWidth;
    target.height = kHeight;
    target.pitch = kWidth * 4;
    target.format = kPixelFormatXRGB8888;
    IntRect rect;
    uint32_t flags = 0;
    String text(u"HH");
    font->Layout(rect, flags, text, 0, -1, { 0, 0, kWidth, kHeight }, 0, 0);
    ASSERT_TRUE(font->Draw(target, text, 0, -1, rect, flags, { 0, 0, kWidth, kHeight }));
    int painted = 0, full = 0;
    for (uint32_t pixel : pixels) {
        uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
        EXPECT_EQ(r, 255u);
        EXPECT_EQ(g, b);
        painted += pixel != 0x00FFFFFF;
        // Compares the whole word, so a pixel counts as fully covered only if its unused top byte
        // is still 0.
        full += pixel == 0x00FF0000;
    }
    EXPECT_GT(painted, 40);
    EXPECT_GT(full, 20);
}

// Liberation Sans, Serif and Mono have the same metrics as Arial, Times New Roman and Courier New,
// so text keeps its widths. One file is probed for the whole family, and the test is skipped if it
// can't be opened. The match is searched for the file name because it may carry a directory and an
// extension.
TEST(FontMatch, WindowsFacesLandOnTheirMetricFamilies)
{
    RegisterControlsTestServices();
    if (!std::ifstream("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "the Liberation fonts are not installed";
    struct Case {
        const char16_t* face;
        bool bold;
        const char* file;
    };
    const Case cases[] = {
        { u"Arial", false, "LiberationSans-Regular" },
        { u"Arial", true, "LiberationSans-Bold" },
        { u"Times New Roman", false, "LiberationSerif-Regular" },
        { u"Courier New", false, "LiberationMono-Regular" },
    };
    for (const Case& c : cases) {
        FontFileMatch match;
        ASSERT_TRUE(MatchFontFile(String(c.face), c.bold, false, 0, match));
        EXPECT_NE(match.file.find(c.file), std::string::npos) << match.file;
    }
}

} // namespace
