/*
 * Checks three calculations by table: where a full-screen movie lands on the display, how bitmap
 * sides are rounded, and how volumes are stored and read back.
 */
#include "media/MediaPlayer.h"
#include "media/MoviePlayer.h"

#include <gtest/gtest.h>

namespace KOLVO {
namespace {

TEST(MovieGeometry, FullscreenPlacementByMode)
{
    struct Case {
        int mode;
        MovieBox box;
    };
    // A 640 x 480 movie on an 800 x 600 display.
    const Case cases[] = {
        { MoviePlayer::kNatural, { 60, 80, 540, 720 } },
        { MoviePlayer::kDouble, { -180, -240, 780, 1040 } },
        { MoviePlayer::kHalf, { 180, 240, 420, 560 } },
        { MoviePlayer::kFull, { 0, 0, 600, 800 } },
        { 7, { 60, 80, 540, 720 } },
    };
    // Boxes list top, left, bottom, right. Double size gives 1280 x 960, which overhangs the
    // display evenly, hence the negative top and left; the unknown mode 7 falls back to natural
    // size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(PlaceFullscreenMovie(c.mode, 800, 600, 640, 480), c.box);
    }
    // Odd sizes truncate to whole pixels.
    EXPECT_EQ(PlaceFullscreenMovie(MoviePlayer::kHalf, 800, 600, 321, 241), (MovieBox { 239, 319, 359, 479 }));
}

TEST(MovieGeometry, EmbeddedBitmapSidesAreMultiplesOfFour)
{
    EXPECT_EQ(RoundUpToFour(321), 324);
    EXPECT_EQ(RoundUpToFour(241), 244);
    EXPECT_EQ(RoundUpToFour(320), 320);
    EXPECT_EQ(RoundUpToFour(1), 4);
}

TEST(MediaVolume, ScriptVolumesMapOntoTheFullScale)
{
    struct Case {
        uint32_t volume;
        uint32_t stored;
        uint32_t readBack;
    };
    // Zero stays zero; other volumes are capped at 255 and stored one higher, so 300 becomes 256
    // and reads back as 255.
    const Case cases[] = { { 0, 0, 0 }, { 1, 2, 1 }, { 100, 101, 100 }, { 255, 256, 255 }, { 300, 256, 255 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(ToMediaVolume(c.volume), c.stored);
        EXPECT_EQ(FromMediaVolume(ToMediaVolume(c.volume)), c.readBack);
    }
}

} // namespace
} // namespace KOLVO
