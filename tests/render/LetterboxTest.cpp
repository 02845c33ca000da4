/*
 * Checks where LetterboxRect places a logical picture in an outer area: scaled up or down with its
 * shape kept, and centred between black bars.
 */
#include "render/Letterbox.h"

#include <gtest/gtest.h>

using namespace KOLVO;

TEST(Letterbox, ThePictureFillsAsMuchAsItsShapeAllows)
{
    struct Case {
        Size outer;
        Size logical;
        IntRect placed;
    };
    // At 1920 by 1080 the height limits the scale to 1080 / 480 = 2.25, so the width is 1440 and
    // each bar (1920 - 1440) / 2 = 240. At 641 the spare pixel ends up on the right.
    const Case cases[] = {
        { { 640, 480 }, { 640, 480 }, { 0, 0, 640, 480 } }, { { 1280, 960 }, { 640, 480 }, { 0, 0, 1280, 960 } },
        { { 1920, 1080 }, { 640, 480 }, { 240, 0, 1680, 1080 } }, // bars left and right
        { { 800, 800 }, { 640, 480 }, { 0, 100, 800, 700 } }, // bars above and below
        { { 641, 480 }, { 640, 480 }, { 0, 0, 640, 480 } }, // an odd pixel stays black
        { { 100, 75 }, { 640, 480 }, { 0, 0, 100, 75 } }, // smaller than the title
        { { 1000, 300 }, { 0, 0 }, { 0, 0, 1000, 300 } }, // no size yet
        { { 0, 0 }, { 640, 480 }, { 0, 0, 0, 0 } }, // minimised
    };
    for (const Case& c : cases) {
        IntRect placed = LetterboxRect(c.outer, c.logical);
        EXPECT_EQ(placed.left, c.placed.left) << c.outer.width << " x " << c.outer.height;
        EXPECT_EQ(placed.top, c.placed.top) << c.outer.width << " x " << c.outer.height;
        EXPECT_EQ(placed.right, c.placed.right) << c.outer.width << " x " << c.outer.height;
        EXPECT_EQ(placed.bottom, c.placed.bottom) << c.outer.width << " x " << c.outer.height;
    }
}
