/*
 * Draws controls in software and compares single pixels of the back buffer with values worked out
 * by hand. Each test runs once for a 16-bit full-screen format and once for a 32-bit windowed one,
 * and the fixture checks that the manager really got the format its expectations are packed for. A
 * test adds controls, calls Update to draw them and reads raw pixels. Some paint the screen with a
 * marker value first, so that a pixel still holding it shows where nothing was drawn.
 */
#include "SoftwareTestSupport.h"
#include "codecs/PixelFormat.h"
#include "render/Bitmap.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

struct Format {
    const char* name;
    uint32_t depth;
    bool fullscreen;
    uint32_t format;
};

const Format kFormats[] = {
    { "RGB565", 16, true, kPixelFormatRGB565 },
    { "XRGB8888", 0, false, kPixelFormatXRGB8888 },
};

class SoftwareDraw : public SoftwareTest, public ::testing::WithParamInterface<Format> {
protected:
    // Hides the base's Make, which is therefore called by its full name, and takes depth and mode
    // from the test's parameter. A manager in another format is returned all the same, with a
    // failure recorded.
    RefPointer<SoftwareControlManager> Make(float width, float height)
    {
        auto manager = SoftwareTest::Make(width, height, GetParam().depth, GetParam().fullscreen);
        EXPECT_TRUE(manager);
        if (manager) {
            EXPECT_EQ(manager->ScreenFormat(), GetParam().format);
        }
        return manager;
    }
    // A colour as a screen pixel.
    uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) const
    {
        // The low bits are dropped, not rounded: 191, 127, 127 becomes 23, 31, 15.
        if (GetParam().format == kPixelFormatRGB565)
            return uint32_t(r >> 3) << 11 | uint32_t(g >> 2) << 5 | uint32_t(b >> 3);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
};

} // namespace

TEST_P(SoftwareDraw, FillsPackTheBodysColourForTheScreen)
{
    auto manager = Make(40, 30);
    auto body = AddControl(*manager, nullptr, "fill", { 5, 5, 15, 10 });
    body->GetBody()->SetColor(1, 0.5f, 0.25f, 1);
    manager->Update();
    // Components are cut, not rounded: 0.5 * 255 gives 127 (0x7F) and 0.25 * 255 gives 63 (0x3F).
    // In 16 bits these become 127 >> 2 = 31 and 63 >> 3 = 7.
    uint32_t expected = GetParam().format == kPixelFormatRGB565 ? (31u << 11 | 31u << 5 | 7u) : 0xFF7F3Fu;
    EXPECT_EQ(PixelAt(*manager, 5, 5), expected);
    // The right and bottom edges are exclusive, so 14,9 is the last pixel of the body and 15,9
    // lies outside.
    EXPECT_EQ(PixelAt(*manager, 14, 9), expected);
    EXPECT_EQ(PixelAt(*manager, 15, 9), 0u);
    EXPECT_EQ(PixelAt(*manager, 4, 5), 0u);

    // Transparent without a bitmap: nothing but its text is drawn.
    FillScreen(*manager, 0x1234);
    body->GetBody()->SetTransparent(true);
    manager->Update();
    EXPECT_EQ(PixelAt(*manager, 6, 6), 0x1234u);
}

// A 100 x 50 source in a 200 x 100 body doubles every pixel; a dirty rect on
// the body's right half redraws only from the bitmap's right half.
TEST_P(SoftwareDraw, StretchDrawsOnlyTheDirtyPartOfTheSource)
{
    auto manager = Make(220, 110);
    // The largest value is 99 * 7 + 49 * 13 = 1330, which fits both formats. Neighbours in a row
    // differ by 7, so a shift by one source pixel shows.
    auto bitmap = MakeBitmap(*manager, 100, 50, 0, [](uint32_t x, uint32_t y) { return (x * 7 + y * 13) & 0x7FFF; });
    ASSERT_TRUE(bitmap);
    auto body = AddControl(*manager, nullptr, "image", { 10, 5, 210, 105 });
    // Without this the body would take the bitmap's size, 100 x 50, and nothing would be
    // stretched.
    body->GetBody()->RemoveInputFlags(kInputSizeFollowsSource);
    ASSERT_TRUE(body->GetBody()->SetBitmap(bitmap.Get(), nullptr));
    EXPECT_EQ(body->GetBody()->GetSize(), (Size { 200, 100 }));
    manager->Update();
    FillScreen(*manager, 0x4321);
    // In the body's own coordinates: its column 100 is column 110 of the screen, as the body
    // starts at 10.
    Rect right { 100, 0, 200, 100 };
    body->GetBody()->Invalidate(&right);
    manager->Update();
    // Steps of 3 land in turn on the upper and the lower row of the doubled pairs.
    for (int32_t y = 5; y < 105; y += 3)
        for (int32_t x = 10; x < 210; ++x) {
            uint32_t value = PixelAt(*manager, x, y);
            if (x < 110) {
                ASSERT_EQ(value, 0x4321u) << x << "," << y;
            } else {
                // Screen column 110 maps to (110 - 10) / 2 = 50, the first column of the source's
                // right half.
                uint32_t sx = uint32_t(x - 10) / 2, sy = uint32_t(y - 5) / 2;
                ASSERT_EQ(value, (sx * 7 + sy * 13) & 0x7FFF) << x << "," << y;
            }
        }
}

TEST_P(SoftwareDraw, SourceRectsAndTheSizeThatFollowsThem)
{
    auto manager = Make(64, 64);
    // Each pixel holds its own source position, x in the low byte and y in the next, so a value
    // read from the screen tells where it came from.
    auto bitmap = MakeBitmap(*manager, 32, 32, 0, [](uint32_t x, uint32_t y) { return x | y << 8; });
    auto body = AddControl(*manager, nullptr, "image", { 0, 0, 1, 1 });
    // The right and bottom edges are exclusive: the part is 16 x 8 and its last pixel is 23,11.
    // The body starts at 1 x 1 and grows to fit.
    Rect part { 8, 4, 24, 12 };
    ASSERT_TRUE(body->GetBody()->SetBitmap(bitmap.Get(), &part));
    EXPECT_EQ(body->GetBody()->GetSize(), (Size { 16, 8 }));
    manager->Update();
    EXPECT_EQ(PixelAt(*manager, 0, 0), 8u | 4u << 8);
    EXPECT_EQ(PixelAt(*manager, 15, 7), 23u | 11u << 8);
    EXPECT_EQ(PixelAt(*manager, 16, 0), 0u);

    // The same bitmap and rect again asks for no redraw.
    EXPECT_TRUE(body->GetBody()->SetBitmap(bitmap.Get(), &part));
    EXPECT_TRUE(manager->DirtyRegion().IsEmpty());
}

TEST_P(SoftwareDraw, ColourKeyedPixelsLeaveWhatIsBehind)
{
    auto manager = Make(32, 32);
    Colour magenta { 1, 0, 1, 1 };
    // MakeBitmap takes a plain function pointer, so the lambda cannot capture, but it can read
    // statics. They are assigned separately because an initialiser would run only once, while this
    // test runs again for the other format.
    static uint32_t key;
    key = PackColour(GetParam().format, magenta);
    static uint32_t red;
    red = Pixel(255, 0, 0);
    auto bitmap = MakeBitmap(
        *manager, 8, 8, kBitmapColourKey, [](uint32_t x, uint32_t) { return x < 4 ? key : red; }, magenta);
    ASSERT_TRUE(bitmap);
    auto back = AddControl(*manager, nullptr, "back", { 0, 0, 32, 32 });
    back->GetBody()->SetColor(0, 0, 1, 1);
    auto keyed = AddControl(*manager, nullptr, "keyed", { 4, 4, 12, 12 });
    keyed->GetBody()->SetBitmap(bitmap.Get(), nullptr);
    EXPECT_TRUE(keyed->GetBody()->IsTransparent());
    manager->Update();
    // The body starts at 4, so screen column 5 is source column 1, which holds the key, and column
    // 8 is source column 4, the first red one.
    EXPECT_EQ(PixelAt(*manager, 5, 5), Pixel(0, 0, 255));
    EXPECT_EQ(PixelAt(*manager, 8, 5), red);
    EXPECT_EQ(PixelAt(*manager, 13, 5), Pixel(0, 0, 255));
}

// Per-pixel alpha is premultiplied source-over: the colour adds to what lies
// behind, scaled by the inverse of the alpha.
TEST_P(SoftwareDraw, AlphaBitmapsBlendOverWhatIsBehind)
{
    auto manager = Make(32, 32);
    auto bitmap = MakeBitmap(*manager, 4, 1, kBitmapAlphaOrARGB, [](uint32_t x, uint32_t) -> uint32_t {
        switch (x) {
        case 0:
            return 0x00000000; // nothing
        case 1:
            return 0xFF00FF00; // opaque green
        case 2:
            return 0x80400000; // half red at half strength
        default:
            return 0x40000040; // a quarter blue
        }
    });
    ASSERT_TRUE(bitmap);
    // The bitmap has its alpha format on both screens, so the 16-bit run blends 32-bit pixels into
    // 16-bit ones.
    EXPECT_EQ(bitmap->Info().format, kPixelFormatARGB8888);
    auto back = AddControl(*manager, nullptr, "back", { 0, 0, 32, 32 });
    back->GetBody()->SetColor(1, 1, 1, 1);
    auto glass = AddControl(*manager, nullptr, "glass", { 0, 0, 4, 1 });
    glass->GetBody()->SetBitmap(bitmap.Get(), nullptr);
    EXPECT_TRUE(glass->GetBody()->IsTransparent());
    manager->Update();
    // 255 * 127 / 255 = 127 of white stays under the half-transparent pixel.
    EXPECT_EQ(PixelAt(*manager, 0, 0), Pixel(255, 255, 255));
    EXPECT_EQ(PixelAt(*manager, 1, 0), Pixel(0, 255, 0));
    EXPECT_EQ(PixelAt(*manager, 2, 0), Pixel(64 + 127, 127, 127));
    // An alpha of 64 leaves 255 - 64 = 191 of the white, and the blue adds its own 64 to reach
    // exactly 255.
    EXPECT_EQ(PixelAt(*manager, 3, 0), Pixel(191, 191, 64 + 191));
}

// GoogleTest puts these names into the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, SoftwareDraw, ::testing::ValuesIn(kFormats),
    [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });
