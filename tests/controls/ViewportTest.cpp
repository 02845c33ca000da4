/*
 * Builds viewports from script text and checks the display settings, cursor and colour depth they
 * end up with, and what makes them fail. Make returns null on failure, while World() stands in for
 * the display: it refuses chosen depths and records those asked for. Tests that build more than
 * one viewport set the fixture's viewport to null in between.
 */
#include "ControlsTestSupport.h"

#include "controls/MessengerViewport.h"
#include "render/ControlManager.h"
#include "render/Cursor.h"

#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

class ViewportTest : public ControlsTest {
protected:
    // The [Viewport] section comes last, so keys can also open further sections, as the
    // [Sheetless] case does. Another header replaces the default one to test broken fonts.
    MessengerViewport* Make(const std::u16string& keys, const char16_t* header = kScriptHeader)
    {
        std::u16string text = header;
        text += u"[Viewport]\nClass = Viewport\n" + keys;
        return MakeViewport(text.c_str());
    }
};

// The first entry is the wanted depth, the rest a fixed fallback: 32, 24, 16 with quality, 16, 32,
// 24 without. Depths of 8 and 15 are raised to the head of that fallback, 0 stays, and repeats are
// kept, so 16 with quality gives 16, 32, 24, 16.
TEST_F(ViewportTest, DepthOrders)
{
    struct Case {
        uint32_t depth;
        bool quality;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        { 0, true, { 0, 32, 24, 16 } },
        { 0, false, { 0, 16, 32, 24 } },
        { 8, false, { 16, 16, 32, 24 } },
        { 8, true, { 32, 32, 24, 16 } },
        { 15, true, { 32, 32, 24, 16 } },
        { 16, true, { 16, 32, 24, 16 } },
        { 24, false, { 24, 16, 32, 24 } },
    };
    for (const Case& c : cases) {
        BasicArray<uint32_t> order = MessengerViewport::DepthOrder(c.depth, c.quality);
        EXPECT_EQ(std::vector<uint32_t>(order.begin(), order.end()), c.order) << c.depth << " " << c.quality;
    }
}

// Depth 8 without quality gives 16, 16, 32, 24; both 16s are refused and the search stops at 32.
// Without the keys the order is that of depth 0 with quality, and refusing all four fails the
// viewport.
TEST_F(ViewportTest, RefusedDepthsFallBackInOrder)
{
    World().depthsRefused = { 16, 0 };
    ASSERT_NE(Make(u"Cursor = Pointer\nDepth = 8\nQuality = false\n"), nullptr);
    EXPECT_EQ(World().depthsAsked, (std::vector<uint32_t> { 16, 16, 32 }));
    EXPECT_EQ(Manager()->GetDisplaySettings().depth, 32u);

    viewport = nullptr;
    World().depthsAsked.clear();
    World().depthsRefused = { 0, 16, 24, 32 };
    EXPECT_EQ(Make(u"Cursor = Pointer\n"), nullptr);
    EXPECT_EQ(World().depthsAsked, (std::vector<uint32_t> { 0, 32, 24, 16 }));
}

TEST_F(ViewportTest, DisplaySettingsFromTheSection)
{
    ASSERT_NE(
        Make(u"Cursor = Pointer\nTitle = A Title\nPosition = 5, 6\nSize = 320, 200\nFullscreen = true\n"), nullptr);
    ControlManager::DisplaySettings settings = Manager()->GetDisplaySettings();
    EXPECT_EQ(settings.title.ToUtf8(), "A Title");
    EXPECT_EQ(settings.size, (Size { 320, 200 }));
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_TRUE(settings.titled);

    viewport = nullptr;
    ASSERT_NE(Make(u"Cursor = Pointer\n"), nullptr);
    settings = Manager()->GetDisplaySettings();
    EXPECT_EQ(settings.size, (Size { 640, 480 }));
    EXPECT_FALSE(settings.fullscreen);
}

TEST_F(ViewportTest, TheCursorIsInstalled)
{
    ASSERT_NE(Make(u"Cursor = Pointer\n"), nullptr);
    RefPointer<Cursor> cursor = Manager()->GetCursorControl();
    ASSERT_NE(cursor, nullptr);
    // Both sides are compared as Messenger pointers, which shows that the manager holds the
    // script's own object and no copy.
    EXPECT_EQ(dynamic_cast<Messenger*>(cursor.Get()), viewport->Find(String(u"Pointer")));
}

TEST_F(ViewportTest, WhatTheViewportCannotDoWithout)
{
    const char16_t* noFonts = u"[App]\n[Pointer]\nClass = DravikCursor\nBitmap = cursor.bmp\n";
    const char16_t* fontsNotACache = u"[App]\nFonts = Pointer\n[Pointer]\nClass = DravikCursor\nBitmap = cursor.bmp\n";
    struct Case {
        const char* what;
        const char16_t* header;
        std::u16string keys;
    };
    const Case cases[] = {
        { "no cursor", kScriptHeader, u"" },
        { "a cursor that is no cursor", kScriptHeader, u"Cursor = Fonts\n" },
        { "a cursor without its sprite sheet", kScriptHeader,
            u"Cursor = Sheetless\n[Sheetless]\nClass = DravikCursor\nBitmap = none.bmp\n" },
        { "no font cache", noFonts, u"Cursor = Pointer\n" },
        { "a font cache that is no cache", fontsNotACache, u"Cursor = Pointer\n" },
        { "a control that cannot be made", kScriptHeader, u"Cursor = Pointer\nControl = Nothing\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewport = nullptr;
        EXPECT_EQ(Make(c.keys, c.header), nullptr);
    }
}

TEST_F(ViewportTest, AGlobalNameTakenFailsTheViewport)
{
    EXPECT_EQ(Make(u"Cursor = Pointer\nControl = Root\n[Root]\nClass = Control\n"), nullptr);
}

// A null section is no error: Init succeeds but leaves no manager, so callers cannot take its
// success as proof of one.
TEST_F(ViewportTest, WithoutASectionNothingIsMade)
{
    RefPointer<MessengerViewport> bare(new MessengerViewport(String(u"Bare"), root.Get(), nullptr));
    EXPECT_TRUE(bare->Init());
    EXPECT_EQ(bare->GetManager(), nullptr);
}

} // namespace
