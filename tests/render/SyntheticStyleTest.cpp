// A style the matched face lacks is made from it: an italic request on a
// face without an oblique variant comes out slanted, a bold one on a face
// without a bold variant comes out heavier.
#include "codecs/PixelFormat.h"
#include "fonts/FontconfigFontMatch.h"
#include "render/FreeTypeFont.h"
#include "render/FreeTypeFontFactory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

constexpr const char* kUpright = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A font configuration that sees one upright face and nothing else; with
// the system's synthetic rules included or not.
class SyntheticStyle : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!std::ifstream(kUpright))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        std::filesystem::create_directories(m_temp / "fonts");
        std::filesystem::create_symlink(kUpright, m_temp / "fonts/DejaVuSans.ttf");
        std::string rules
            = GetParam() ? "  <include ignore_missing=\"yes\">/etc/fonts/conf.d/90-synthetic.conf</include>\n" : "";
        WriteFile(m_temp / "fonts.conf",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n  <dir>"
                + (m_temp / "fonts") + "</dir>\n  <cachedir>" + (m_temp / "cache") + "</cachedir>\n" + rules
                + "</fontconfig>\n");
        const char* old = std::getenv("FONTCONFIG_FILE");
        m_oldConfig = old ? old : "";
        setenv("FONTCONFIG_FILE", (m_temp / "fonts.conf").c_str(), 1);
        ReloadFontConfiguration();
        m_library = FreeTypeLibrary::Create();
        ASSERT_TRUE(m_library);
    }
    void TearDown() override
    {
        if (m_oldConfig.empty())
            unsetenv("FONTCONFIG_FILE");
        else
            setenv("FONTCONFIG_FILE", m_oldConfig.c_str(), 1);
        ReloadFontConfiguration();
    }

    // A glyph drawn black on white at 40 pixels; ink is how dark a pixel is.
    struct Drawing {
        static constexpr int kSize = 64;
        std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize, 0xFFFFFF);
        int Ink(int x, int y) const { return 255 - int(pixels[size_t(y * kSize + x)] & 0xFF); }
        // The mean column of the ink in rows [from, to).
        double Centre(int from, int to) const
        {
            double sum = 0, weight = 0;
            for (int y = from; y < to; ++y)
                for (int x = 0; x < kSize; ++x) {
                    sum += double(Ink(x, y)) * x;
                    weight += Ink(x, y);
                }
            return weight > 0 ? sum / weight : -1;
        }
        long Total() const
        {
            long total = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    total += Ink(x, y);
            return total;
        }
    };

    Drawing Draw(bool bold, bool italic, FontFileMatch& match)
    {
        Drawing drawing;
        EXPECT_TRUE(MatchFontFile(String(u"DejaVu Sans"), bold, italic, 0, match));
        RefPointer<FreeTypeFont> font(FreeTypeFont::Open(nullptr, m_library.Get(), match, 40));
        EXPECT_TRUE(font);
        if (!font)
            return drawing;
        BitmapInfo target;
        target.pixels = reinterpret_cast<uint8_t*>(drawing.pixels.data());
        target.width = target.height = Drawing::kSize;
        target.pitch = Drawing::kSize * 4;
        target.format = kPixelFormatXRGB8888;
        font->DrawLine(target, u"l", 24, 8, { 0, 0, Drawing::kSize, Drawing::kSize });
        EXPECT_EQ(font->IsItalic(), italic);
        EXPECT_EQ(font->IsBold(), bold);
        return drawing;
    }

    TempFolder m_temp;
    std::string m_oldConfig;
    RefPointer<FreeTypeLibrary> m_library;
};

TEST_P(SyntheticStyle, AnItalicRequestOnAnUprightFaceIsDrawnSlanted)
{
    FontFileMatch upright, italic;
    Drawing plain = Draw(false, false, upright);
    Drawing slanted = Draw(false, true, italic);
    EXPECT_EQ(italic.file, upright.file) << "only the upright face is installed";
    EXPECT_TRUE(italic.transformed);
    EXPECT_NEAR(italic.xy, kSyntheticItalicShear, 1e-6);
    // The stem of an "l" stands straight upright; slanted, its top leans
    // right of its foot by about a fifth of its height (some 6 pixels).
    double plainLean = plain.Centre(10, 20) - plain.Centre(30, 40);
    double lean = slanted.Centre(10, 20) - slanted.Centre(30, 40);
    EXPECT_NEAR(plainLean, 0, 0.5);
    EXPECT_GT(lean, 3.5);
    EXPECT_NEAR(slanted.Total(), plain.Total(), plain.Total() / 10) << "a slant moves ink, it adds none";
}

TEST_P(SyntheticStyle, ABoldRequestOnALightFaceIsEmboldened)
{
    FontFileMatch regular, bold;
    Drawing plain = Draw(false, false, regular);
    Drawing heavy = Draw(true, false, bold);
    EXPECT_EQ(bold.file, regular.file);
    EXPECT_TRUE(bold.embolden);
    EXPECT_FALSE(bold.transformed);
    EXPECT_GT(heavy.Total(), plain.Total() * 6 / 5);
}

INSTANTIATE_TEST_SUITE_P(Rules, SyntheticStyle, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "SystemRules" : "OwnRules"; });

} // namespace
