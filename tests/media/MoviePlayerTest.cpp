/*
 * Drives movie players through the control manager, from creation and loading to the pixels they
 * produce. An embedded player draws into a bitmap that the tests read directly; a full-screen
 * player hands out no bitmap and shows its picture through a screen control among the manager's
 * layers. The playing tests append movies or sounds, call Tick to let time pass, then look at the
 * picture and the transport state. Their numbers work out at 10 ms a tick.
 */
#include "MediaControlTestSupport.h"

#include "media/FFmpegMoviePlayer.h"
#include "media/FullscreenMovieControl.h"
#include "render/BaseControlBody.h"
#include "render/BaseControlManager.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Bitmap.h"

namespace KOLVO::Testing {
namespace {

class MoviePlayerTest : public ManagerMediaTest {
protected:
    // The player must have a bitmap, which rules out full-screen and unloaded ones, since the cast
    // result is dereferenced as it is.
    static CountingBitmap& BitmapOf(MoviePlayer& player)
    {
        return *dynamic_cast<CountingBitmap*>(player.GetBitmap().Get());
    }

    static int Grey(MoviePlayer& player) { return GreyOf(player.GetBitmap().Get()); }
};

TEST_F(MoviePlayerTest, EmbeddedPlayersDrawIntoABitmapOfSidesRaisedToFour)
{
    RefPointer<MoviePlayer> player = Make(MoviePlayer::kEmbedded);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->Append(Load("odd.mov").Get()));
    ASSERT_TRUE(player->GetBitmap());
    // The movie is 321 x 241. The bitmap's sides are raised to multiples of four while the movie
    // box keeps the true size, so pixel (320, 240) is the last of the picture and (322, 242) lies
    // in the margin.
    EXPECT_EQ(player->GetSize(), (Size { 324, 244 }));
    EXPECT_EQ(dynamic_cast<FFmpegMoviePlayer&>(*player).GetMovieBox(), (MovieBox { 0, 0, 241, 321 }));
    Tick(2);
    // The red picture fills the movie's box and leaves the margin alone.
    CountingBitmap& bitmap = BitmapOf(*player);
    EXPECT_EQ(bitmap.GetPixel({ 320, 240 }) & 0xFFFFFF, 0xFF0000);
    EXPECT_EQ(bitmap.GetPixel({ 322, 242 }), 0);
}

TEST_F(MoviePlayerTest, UsersAreToldOfEveryNewPicture)
{
    RefPointer<MoviePlayer> player = Make(MoviePlayer::kEmbedded);
    ASSERT_TRUE(player->Append(Load("frames.mov").Get()));
    ASSERT_TRUE(player->Play());
    // 105 ticks run just past the end of the one-second movie. Its ten pictures give ten
    // invalidations, and picture 9 has grey 20 x 9 = 180.
    Tick(105);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsAtEnd());
    EXPECT_EQ(Grey(*player), 180);
    EXPECT_EQ(BitmapOf(*player).invalidations, 10);
    // A picture drawn after a seek while stopped is shown too.
    EXPECT_TRUE(player->Stop());
    // Stop goes back to the beginning; the tick then draws picture 0, which adds the eleventh
    // invalidation.
    Tick(1);
    EXPECT_EQ(Grey(*player), 0);
    EXPECT_EQ(BitmapOf(*player).invalidations, 11);
}

TEST_F(MoviePlayerTest, ALongerSoundHoldsTheLastPictureAndSetsTheDuration)
{
    RefPointer<MoviePlayer> player = Make(MoviePlayer::kEmbedded);
    RefPointer<Movie> frames = Load("frames.mov");
    ASSERT_TRUE(player->Append(frames.Get()));
    ASSERT_TRUE(player->AppendWithSound(frames.Get(), Load("long.aiff").Get()));
    // The three-second sound starts with the second movie at 1000, so it ends at 4000. At 1500 ms
    // the second movie shows picture 5, at 3500 ms its picture 9 is still held, and 4100 ms is
    // past the end.
    EXPECT_EQ(player->GetDuration(), 4000u);
    player->Play();
    Tick(150);
    EXPECT_EQ(Grey(*player), 20 * 5);
    Tick(200);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(Grey(*player), 180);
    Tick(60);
    EXPECT_TRUE(player->IsAtEnd());
}

TEST_F(MoviePlayerTest, InsertionsAreRefusedWhilePlayingAndWithoutAMovie)
{
    RefPointer<MoviePlayer> player = Make(MoviePlayer::kEmbedded);
    RefPointer<Movie> frames = Load("frames.mov");
    // Empty: transport fails, times are 0, both ends are true.
    EXPECT_FALSE(player->Play());
    EXPECT_FALSE(player->Stop());
    EXPECT_EQ(player->GetDuration(), 0u);
    EXPECT_TRUE(player->IsAtBeginning());
    EXPECT_TRUE(player->IsAtEnd());
    EXPECT_EQ(player->GetSize(), (Size {}));
    EXPECT_FALSE(player->Append(nullptr));

    ASSERT_TRUE(player->Append(frames.Get()));
    player->Play();
    EXPECT_FALSE(player->Append(frames.Get()));
    EXPECT_FALSE(player->LaySound(Load("long.aiff").Get()));
    // A paused player takes insertions again. Each adds one second at the end: pictures alone
    // bring 1000 to 2000, and sound alone brings 2000 to 3000.
    player->Pause();
    EXPECT_TRUE(player->AppendVisual(frames.Get()));
    EXPECT_EQ(player->GetDuration(), 2000u);
    EXPECT_TRUE(player->AppendAudio(Load("av.mov").Get()));
    EXPECT_EQ(player->GetDuration(), 3000u);

    // Unloading drops the whole sequence, so the next movie gives a duration of 1000 instead of
    // adding to the 3000.
    player->Unload();
    EXPECT_FALSE(player->GetBitmap());
    EXPECT_EQ(player->GetDuration(), 0u);
    EXPECT_TRUE(player->Append(frames.Get()));
    EXPECT_EQ(player->GetDuration(), 1000u);
}

TEST_F(MoviePlayerTest, FullscreenPlayersArePlacedByMode)
{
    struct Case {
        int mode;
        MovieBox box;
    };
    const Case cases[] = {
        { MoviePlayer::kHalf, { 180, 240, 420, 560 } },
        { MoviePlayer::kNatural, { 60, 80, 540, 720 } },
        { MoviePlayer::kFull, { 0, 0, 600, 800 } },
    };
    RefPointer<Movie> vga = Load("vga.mov");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RefPointer<MoviePlayer> player = Make(c.mode);
        ASSERT_TRUE(player->Append(vga.Get()));
        EXPECT_FALSE(player->GetBitmap());
        EXPECT_EQ(player->GetSize(), (Size { 800, 600 }));
        auto& fullscreen = dynamic_cast<FFmpegMoviePlayer&>(*player);
        EXPECT_EQ(fullscreen.GetMovieBox(), c.box);

        // The picture is a body of the box's size over the content layer and
        // under the cursor, filled with the movie's blue.
        ASSERT_NE(fullscreen.GetScreenControl(), nullptr);
        ControlBody* screen = fullscreen.GetScreenControl()->GetBody();
        ControlBody* content = manager->GetContentLayer()->GetBody();
        EXPECT_EQ(screen->GetBounds(),
            (Rect { float(c.box.left), float(c.box.top), float(c.box.right), float(c.box.bottom) }));
        // Siblings run from front to back, so the picture directly precedes the content layer and
        // has another body ahead of it.
        EXPECT_EQ(content->GetPreviousSibling(), screen);
        EXPECT_NE(screen->GetPreviousSibling(), nullptr);
        Tick(1);
        auto& bitmap = dynamic_cast<CountingBitmap&>(*fullscreen.GetScreenControl()->GetBitmap());
        EXPECT_EQ(bitmap.Info().width, float(c.box.right - c.box.left));
        // The far corner shows that the movie is scaled to its box: in full mode a 640 x 480
        // picture must be stretched to reach pixel (799, 599).
        Point corner { bitmap.Info().width - 1, bitmap.Info().height - 1 };
        EXPECT_EQ(bitmap.GetPixel({ 0, 0 }) & 0xFFFFFF, 0x0000FF);
        EXPECT_EQ(bitmap.GetPixel(corner) & 0xFFFFFF, 0x0000FF);

        player->Unload();
        EXPECT_EQ(fullscreen.GetScreenControl(), nullptr);
        EXPECT_NE(content->GetPreviousSibling(), screen);
    }
}

TEST_F(MoviePlayerTest, AFullscreenSequenceThatBeginsWithASoundShowsPicturesOnlyWhenFull)
{
    struct Case {
        int mode;
        bool shown;
    };
    // A full-mode box is the whole display whatever the movie's size, while a natural one depends
    // on that size, which a sound does not give.
    const Case cases[] = { { MoviePlayer::kFull, true }, { MoviePlayer::kNatural, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RefPointer<MoviePlayer> player = Make(c.mode);
        ASSERT_TRUE(player->LaySound(Load("long.aiff").Get()));
        ASSERT_TRUE(player->Append(Load("vga.mov").Get()));
        auto& fullscreen = dynamic_cast<FFmpegMoviePlayer&>(*player);
        ASSERT_EQ(fullscreen.GetScreenControl() != nullptr, c.shown);
        if (!c.shown)
            continue;
        // The sound takes up the first 3000 ms and the movie follows it, so 3050 is 50 ms into the
        // pictures.
        ASSERT_TRUE(player->SetPosition(3050));
        Tick(1);
        auto& bitmap = dynamic_cast<CountingBitmap&>(*fullscreen.GetScreenControl()->GetBitmap());
        EXPECT_EQ(bitmap.GetPixel({ 400, 300 }) & 0xFFFFFF, 0x0000FF);
    }
}

TEST_F(MoviePlayerTest, FactoriesTakeOnlyTheirOwnArguments)
{
    // Plain base arguments suit neither factory, so creation yields nothing instead of an object
    // with default settings.
    ObjectFactoryArgs other;
    EXPECT_FALSE(manager->GetFactory()->CreateAs<MoviePlayer>(&other));
    EXPECT_FALSE(manager->GetFactory()->CreateAs<Movie>(&other));
    EXPECT_EQ(dynamic_cast<FFmpegMoviePlayer&>(*Make(MoviePlayer::kEmbedded)).GetMode(), MoviePlayer::kEmbedded);
    EXPECT_EQ(dynamic_cast<FFmpegMoviePlayer&>(*Make(MoviePlayer::kDouble)).GetMode(), MoviePlayer::kDouble);
}

} // namespace
} // namespace KOLVO::Testing
