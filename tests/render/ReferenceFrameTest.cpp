/*
 * Compares drawn frames with pictures. The first test checks the comparison itself, which the
 * others rely on. The rest draw one small scene on a 16-bit fullscreen and on a windowed screen,
 * read the frame back and hold it against a stored PNG, or hold a partial redraw against a whole
 * one of the same scene. Build makes the scene and updates the manager once, so these tests start
 * from a finished frame.
 */
#include "SoftwareTestSupport.h"
#include "codecs/PixelFormat.h"
#include "render/Bitmap.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace KOLVO;
using namespace KOLVO::Testing;

TEST(ImageCompare, AMismatchLeavesThePicturesAndNamesThem)
{
    Image expected(4, 3);
    expected.Fill(0, 0, 4, 3, 10, 20, 30);
    Image actual = expected;
    EXPECT_TRUE(ImagesMatch(actual, expected, "compare-same"));
    // Red differs by 2, just within the tolerance given, and stays so below: that is why only the
    // pixel set to 200 counts in the message.
    actual.Set(2, 1, 12, 20, 30);
    EXPECT_TRUE(ImagesMatch(actual, expected, "compare-within", 2));

    actual.Set(3, 2, 200, 20, 30);
    ::testing::AssertionResult result = ImagesMatch(actual, expected, "compare-apart", 2);
    ASSERT_FALSE(result);
    std::string message = result.message();
    EXPECT_NE(message.find("1 pixels differ"), std::string::npos) << message;
    for (const char* part : { "actual", "expected", "difference" }) {
        std::string path = BinaryPath(std::string("test-output/images/compare-apart-") + part + ".png");
        EXPECT_NE(message.find(path), std::string::npos) << message;
        Image written;
        ASSERT_TRUE(ReadPNG(path, written)) << path;
        EXPECT_EQ(written.width, 4u);
    }
    Image difference;
    ASSERT_TRUE(ReadPNG(BinaryPath("test-output/images/compare-apart-difference.png"), difference));
    // A pixel that differs is marked with red 255, while one that matches appears at a quarter of
    // its brightness, 10 / 4 = 2.
    EXPECT_EQ(difference.At(3, 2)[0], 255);
    EXPECT_EQ(difference.At(0, 0)[0], 10 / 4);

    Image smaller(4, 2);
    result = ImagesMatch(smaller, expected, "compare-sizes");
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("sizes differ"), std::string::npos);
}

namespace {

struct Screen {
    const char* name;
    uint32_t depth;
    bool fullscreen;
};

const Screen kScreens[] = { { "RGB565", 16, true }, { "XRGB8888", 0, false } };

// A small scene with every kind of drawing: a fill behind everything, a
// stretched opaque bitmap, a colour-keyed one, an alpha one over both, and a
// child clipped by its parent.
class ReferenceFrame : public SoftwareTest, public ::testing::WithParamInterface<Screen> {
protected:
    // Members are released in reverse order, so the manager's reference goes last. moving is a
    // borrowed pointer to a control that controls keeps alive.
    struct Scene {
        RefPointer<SoftwareControlManager> manager;
        std::vector<RefPointer<EventControl>> controls;
        std::vector<RefPointer<Bitmap>> bitmaps;
        EventControl* moving { nullptr };
    };

    static uint32_t Pack(uint32_t format, uint8_t r, uint8_t g, uint8_t b)
    {
        return PackColour(format, Colour::FromBytes(r, g, b));
    }

    Scene Build()
    {
        Scene scene;
        scene.manager = Make(80, 60, GetParam().depth, GetParam().fullscreen);
        // Without a manager the scene comes back empty, so a test must check manager before it
        // uses the rest.
        if (!scene.manager)
            return scene;
        SoftwareControlManager& manager = *scene.manager;
        // Static so that the painting lambdas can read it without a capture. It is assigned on a
        // line of its own because an initialiser would run once and keep the first screen's format
        // for the second.
        static uint32_t format;
        format = manager.ScreenFormat();
        auto add = [&](Control* parent, const char* name, const Rect& bounds) {
            auto control = AddControl(manager, parent, name, bounds);
            // The vector's reference keeps the returned raw pointer valid, and its order is used
            // later: controls[2] is the keyed one.
            scene.controls.push_back(control);
            return control.Get();
        };
        add(nullptr, "back", { 0, 0, 80, 60 })->GetBody()->SetColor(0.1f, 0.2f, 0.3f, 1);

        auto gradient = MakeBitmap(manager, 16, 12, 0,
            [](uint32_t x, uint32_t y) { return Pack(format, uint8_t(x * 16), uint8_t(y * 20), 128); });
        auto* stretched = add(nullptr, "stretched", { 4, 4, 36, 28 });
        stretched->GetBody()->SetBitmap(gradient.Get(), nullptr);
        stretched->GetBody()->SetBounds({ 4, 4, 36, 28 });

        Colour key { 1, 0, 1, 1 };
        auto checker = MakeBitmap(
            manager, 12, 12, kBitmapColourKey,
            [](uint32_t x, uint32_t y) {
                // Squares of 3 by 3 pixels. Where x / 3 + y / 3 is odd, as at 3, 0, the pixel has
                // the key colour and lets what lies behind show.
                return ((x / 3 + y / 3) % 2) ? Pack(format, 255, 0, 255) : Pack(format, 250, 250, 250);
            },
            key);
        add(nullptr, "keyed", { 30, 20, 42, 32 })->GetBody()->SetBitmap(checker.Get(), nullptr);

        auto glass = MakeBitmap(manager, 24, 8, kBitmapAlphaOrARGB, [](uint32_t x, uint32_t) -> uint32_t {
            // Alpha rises from 0 at the left to 255 at x = 23, and the colours are scaled by it,
            // up to red 240 and green 200.
            uint32_t a = x * 255 / 23;
            return a << 24 | (a * 240 / 255) << 16 | (a * 200 / 255) << 8;
        });
        add(nullptr, "glass", { 20, 24, 44, 32 })->GetBody()->SetBitmap(glass.Get(), nullptr);

        auto* parent = add(nullptr, "parent", { 50, 36, 74, 56 });
        parent->GetBody()->SetColor(0.9f, 0.9f, 0.2f, 1);
        // Half of the child lies outside its parent and is not drawn.
        scene.moving = add(parent, "child", { 14, 10, 34, 30 });
        scene.moving->GetBody()->SetColor(0.8f, 0.1f, 0.1f, 1);
        scene.bitmaps = { gradient, checker, glass };
        manager.Update();
        return scene;
    }

    std::string Reference() const
    {
        return SourcePath(std::string("tests/render/reference/scene-") + GetParam().name + ".png");
    }
};

} // namespace

TEST_P(ReferenceFrame, SceneMatchesItsReferencePicture)
{
    Scene scene = Build();
    ASSERT_TRUE(scene.manager);
    Image frame = Screen(*scene.manager);
    // Set to write new reference pictures after a deliberate change.
    if (std::getenv("KOLVO_WRITE_REFERENCES")) {
        ASSERT_TRUE(WritePNG(Reference(), frame));
        // Skipped, so that a run which only wrote the picture does not pass for a comparison.
        GTEST_SKIP() << "wrote " << Reference();
    }
    EXPECT_TRUE(ImageMatchesFile(frame, Reference(), std::string("scene-") + GetParam().name));
}

// Moving a body redraws only what it uncovers and covers; the picture must
// be the one a whole redraw gives.
TEST_P(ReferenceFrame, RedrawingTheDirtyPartsGivesTheWholePicture)
{
    Scene scene = Build();
    ASSERT_TRUE(scene.manager);
    const Rect moves[] = { { 2, 2, 22, 22 }, { -6, -6, 14, 14 }, { 10, 4, 30, 24 } };
    bool keyedShown = true;
    for (const Rect& move : moves) {
        scene.moving->GetBody()->SetBounds(move);
        // The keyed body goes hidden, shown, hidden over the three moves, so each update has two
        // separate changes to redraw.
        keyedShown = !keyedShown;
        scene.controls[2]->GetBody()->SetVisible(keyedShown);
        scene.manager->Update();
        // Must be read before the whole area is invalidated; the second update then draws the same
        // state in full.
        Image partial = Screen(*scene.manager);
        scene.manager->Invalidate({ 0, 0, 80, 60 });
        scene.manager->Update();
        // The left edge, 2, -6 or 10, keeps the pictures of the three moves apart when they are
        // written.
        EXPECT_TRUE(ImagesMatch(partial, Screen(*scene.manager),
            std::string("moved-") + GetParam().name + "-" + std::to_string(int(move.left))));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceFrame, ::testing::ValuesIn(kScreens),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });
