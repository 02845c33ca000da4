/*
 * Checks that a bitmap of area numbers decides which points of a control take hits. Most tests
 * write a SelectionMask value into a script, build the control and probe its body point by point;
 * one builds the mask objects directly. Selectors name an area by its number or by a point on it,
 * and an optional rectangle cuts out the part of the bitmap to use.
 */
#include "ControlsTestSupport.h"

#include "controls/BitmapSelectionMask.h"
#include "render/ControlBody.h"

#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// Drawn areas 1 and 2 on a background of 0.
const std::vector<std::string> kMask = {
    "00110",
    "01120",
    "00220",
};

class SelectionMaskTest : public ControlsTest {
protected:
    // The bitmap has to be in the test world before the viewport is built, since the script refers
    // to it by name. Returns null if the viewport can't be made, which is how a bad mask value
    // shows.
    ControlBody* Make(const std::u16string& maskValue)
    {
        World().masks["mask.bmp"] = kMask;
        std::u16string text = kScriptHeader;
        text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = A\n"
                u"[A]\nClass = Control\nSize = 5, 3\nColor = 9, 9, 9\nSelectionMask = "
            + maskValue + u"\n";
        return MakeViewport(text.c_str()) ? BodyOf(u"A") : nullptr;
    }

    // The hits of every point of the body, as rows of '#' and '.'.
    static std::vector<std::string> Hits(ControlBody& body, int width = 5, int height = 3)
    {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            // Probes the middle of a pixel, so no point falls on the border between two areas.
            for (int x = 0; x < width; ++x)
                row += body.HitTest({ x + 0.5f, y + 0.5f }) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

// Hot selectors hit where the mask equals the value, cold ones where it differs; without a
// selector the value is 0 and hot. A spot takes its value from the mask: (3, 1) holds 2, so
// HotSpot(3, 1) hits the area of 2s. Spots count from the rectangle's corner: with Rect(1, 1, 4,
// 3), HotSpot(0, 0) reads bitmap point (1, 1), which holds 1, and hits the two 1s in that row.
TEST_F(SelectionMaskTest, SelectorsChooseTheParts)
{
    struct Case {
        const char16_t* value;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        { u"mask.bmp", { "##..#", "#...#", "##..#" } },
        { u"mask.bmp, HotPixel(0)", { "##..#", "#...#", "##..#" } },
        { u"mask.bmp, ColdPixel(0)", { "..##.", ".###.", "..##." } },
        { u"mask.bmp, HotPixel(1)", { "..##.", ".##..", "....." } },
        { u"mask.bmp, HotSpot(3, 1)", { ".....", "...#.", "..##." } },
        { u"mask.bmp, ColdSpot(2, 0)", { "##..#", "#..##", "#####" } },
        // The last selector wins.
        { u"mask.bmp, HotPixel(1), ColdPixel(2)", { "#####", "###.#", "##..#" } },
        // The rect moves the mask: its corner lies on the body's.
        { u"mask.bmp, Rect(1, 1, 4, 3), HotPixel(2)", { "..#..", ".##..", "....." } },
        { u"mask.bmp, Rect(1, 1, 4, 3), HotSpot(0, 0)", { "##...", ".....", "....." } },
        // A rect without width counts as none.
        { u"mask.bmp, Rect(2, 2, 2, 3), HotPixel(2)", { ".....", "...#.", "..##." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.value).ToUtf8());
        // Lets go of the previous case's viewport before the next one is built.
        viewport = nullptr;
        ControlBody* body = Make(c.value);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(Hits(*body), c.hits);
    }
}

// The rectangle is 3 wide and 2 high, and it sets the limit, not the bitmap. Point (3.5, 0) would
// fall on bitmap column 4 of row 1, which holds the wanted 0, yet the hot mask must not hit there.
// The cold mask hits, because a point outside counts as different.
TEST_F(SelectionMaskTest, OutsideTheMaskCountsAsNotEqual)
{
    World().masks["mask.bmp"] = kMask;
    std::vector<uint8_t> bytes = EncodeMask(kMask);
    RefPointer<BitmapMask> values(new BitmapMask);
    ASSERT_TRUE(values->LoadBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(values->GetSize(), (Size { 5, 3 }));
    BitmapSelectionMask hot(values.Get(), { 1, 1, 4, 3 }, 0, true);
    BitmapSelectionMask cold(values.Get(), { 1, 1, 4, 3 }, 0, false);
    for (Point outside : { Point { -1, 0 }, Point { 3.5f, 0 }, Point { 0, 2.5f } }) {
        EXPECT_FALSE(hot.HitTest(outside));
        EXPECT_TRUE(cold.HitTest(outside));
    }
}

// "Clear" releases the mask but keeps its value: once the button is live
// again its mask shapes it again, whatever bitmap it shows by then.
TEST_F(SelectionMaskTest, ClearKeepsTheMaskForTheNextLife)
{
    World().masks["mask.bmp"] = kMask;
    // Has the size of the mask, so the new bitmap leaves the button's rectangle as it was.
    World().bitmaps["other.bmp"] = { 5, 3 };
    std::u16string text = kScriptHeader;
    text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = A\n"
            u"[A]\nClass = ButtonControl\nSize = 5, 3\nColor = 9, 9, 9\nSelectionMask = mask.bmp\n";
    ASSERT_NE(MakeViewport(text.c_str()), nullptr);
    Control* button = dynamic_cast<Control*>(Find(u"A"));
    // Inside the rectangle, on the mask's drawn area 1: not the button's.
    const Point outsideMask { 2.5f, 0.5f }, insideMask { 0.5f, 0.5f };
    ASSERT_EQ(Manager()->ControlAt(outsideMask), nullptr);
    ASSERT_EQ(Manager()->ControlAt(insideMask), button);

    EXPECT_EQ(Send(u"A", u"Clear"), kActionDone);
    EXPECT_EQ(Send(u"A", u"Bitmap(other.bmp)"), kActionDone);
    EXPECT_EQ(Send(u"A", u"Active(false)"), kActionDone);
    EXPECT_EQ(Send(u"A", u"Active(true)"), kActionDone);
    // A button that isn't live would give no hit at the first point either, so this is settled
    // before the points are compared.
    ASSERT_TRUE(BodyOf(u"A")->IsLive());
    EXPECT_EQ(Manager()->ControlAt(outsideMask), nullptr);
    EXPECT_EQ(Manager()->ControlAt(insideMask), button);
    Click(outsideMask.x, outsideMask.y);
    EXPECT_EQ(Manager()->GetRolloverControl(), nullptr);
}

// In order: an unknown file, a rectangle reaching to 6 in a bitmap 5 wide, a spot in column 5
// where the last is 4, and a spot that is inside the bitmap but outside the rectangle, which is 3
// wide.
TEST_F(SelectionMaskTest, BadValuesKeepTheControlFromLiving)
{
    for (const char16_t* value : {
             u"missing.bmp",
             u"mask.bmp, Rect(0, 0, 6, 3)",
             u"mask.bmp, HotSpot(5, 0)",
             u"mask.bmp, Rect(1, 1, 4, 3), ColdSpot(3, 0)",
         }) {
        SCOPED_TRACE(String(value).ToUtf8());
        viewport = nullptr;
        EXPECT_EQ(Make(value), nullptr);
    }
}

} // namespace
