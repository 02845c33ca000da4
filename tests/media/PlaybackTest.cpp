#include "MediaTestSupport.h"
#include "app/PlayerSwitches.h"
#include "media/AudioMixer.h"

#include <cmath>

namespace KOLVO::Testing {
namespace {

// frames.mov: 32 x 24, ten frames a second for one second, frame n grey 20 n.
class PlaybackTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        frames = LoadFixture("frames.mov");
        ASSERT_TRUE(frames);
        probe = std::make_unique<PictureProbe>(*m_technology, 32, 24);
    }

    FFmpegPlayback& Playback() { return *probe->playback; }

    void UseTimeline(std::initializer_list<FFmpegMovie*> movies)
    {
        MediaTimeline timeline;
        for (FFmpegMovie* movie : movies)
            timeline.InsertWhole(movie->TimelineSource(), timeline.Duration());
        Playback().SetTimeline(timeline);
    }

    // The frame showing at a position of the numbered movie.
    static int FrameAt(double position) { return std::min(9, int(position / 100000)); }

    RefPointer<FFmpegMovie> frames;
    std::unique_ptr<PictureProbe> probe;
};

TEST_F(PlaybackTest, ShowsThePictureOfEveryMomentAndStopsAtTheEnd)
{
    UseTimeline({ frames.Get() });
    ASSERT_EQ(Playback().Duration(), 1000000);
    Playback().SetPlaying(true);
    for (int i = 0; i < 105; ++i) {
        EXPECT_EQ(Playback().IsQuiet(), !Playback().IsPlaying());
        Frames(1);
        SCOPED_TRACE(Playback().Position());
        ASSERT_EQ(probe->Grey(), 20 * FrameAt(Playback().Position()));
    }
    EXPECT_FALSE(Playback().IsPlaying());
    EXPECT_TRUE(Playback().IsQuiet());
    EXPECT_EQ(Playback().Position(), Playback().Duration());
    // Each of the ten pictures was drawn once.
    EXPECT_EQ(Playback().FramesDrawn(), 10u);
}

TEST_F(PlaybackTest, PositionsShowTheirPictureWhilePaused)
{
    UseTimeline({ frames.Get() });
    struct Case {
        double position;
        int frame;
    };
    const Case cases[] = { { 350000, 3 }, { 0, 0 }, { 999000, 9 }, { 1000000, 9 }, { 100000, 1 }, { 5e6, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Playback().SetPosition(c.position);
        // Until its picture is shown, a paused playback still has work for
        // the frames; then none.
        EXPECT_FALSE(Playback().IsQuiet());
        Frames(1);
        EXPECT_EQ(probe->Grey(), 20 * c.frame);
        EXPECT_TRUE(Playback().IsQuiet());
        EXPECT_LE(Playback().Position(), Playback().Duration());
    }
}

TEST_F(PlaybackTest, RatesAndLooping)
{
    UseTimeline({ frames.Get() });

    // Twice as fast: over in half the frames.
    Playback().SetRate(2);
    Playback().SetPlaying(true);
    Frames(49);
    EXPECT_TRUE(Playback().IsPlaying());
    EXPECT_EQ(probe->Grey(), 20 * FrameAt(Playback().Position()));
    Frames(2);
    EXPECT_FALSE(Playback().IsPlaying());

    // Backwards from the end to the beginning.
    Playback().SetRate(-1);
    Playback().SetPlaying(true);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_EQ(probe->Grey(), 20 * FrameAt(Playback().Position())) << Playback().Position();
    }
    Frames(45);
    EXPECT_FALSE(Playback().IsPlaying());
    EXPECT_EQ(Playback().Position(), 0);

    // A looping playback never stops and wraps to the start.
    Playback().SetRate(1);
    Playback().SetLooping(true);
    Playback().SetPlaying(true);
    for (int i = 0; i < 250; ++i) {
        Frames(1);
        ASSERT_EQ(probe->Grey(), 20 * FrameAt(Playback().Position())) << i;
    }
    EXPECT_TRUE(Playback().IsPlaying());
}

TEST_F(PlaybackTest, AppendedMoviesPlayAsOneAndALongerSoundHoldsTheLastPicture)
{
    RefPointer<FFmpegMovie> sound = LoadFixture("long.aiff");
    ASSERT_TRUE(sound);
    MediaTimeline timeline;
    timeline.InsertWhole(frames->TimelineSource(), 0);
    timeline.InsertWhole(frames->TimelineSource(), timeline.Duration());
    timeline.LaySound(sound->TimelineSource(), 0);
    Playback().SetTimeline(timeline);
    EXPECT_EQ(Playback().Duration(), 3000000);
    Playback().SetPlaying(true);
    for (int i = 0; i < 290; ++i) {
        Frames(1);
        double position = Playback().Position();
        int expected = position < 1000000 ? FrameAt(position) : position < 2000000 ? FrameAt(position - 1000000) : 9;
        ASSERT_EQ(probe->Grey(), 20 * expected) << position;
    }
    EXPECT_TRUE(Playback().IsPlaying());
    Frames(15);
    EXPECT_FALSE(Playback().IsPlaying());
}

TEST_F(PlaybackTest, TheSameFramesOnEveryRun)
{
    RefPointer<FFmpegMovie> movie = LoadFixture("av.mov");
    ASSERT_TRUE(movie);
    auto run = [&] {
        PictureProbe pictures(*m_technology, 32, 24);
        MediaTimeline timeline;
        timeline.InsertWhole(movie->TimelineSource(), 0);
        pictures.playback->SetTimeline(timeline);
        pictures.playback->SetPlaying(true);
        std::vector<std::pair<double, uint32_t>> shown;
        for (int i = 0; i < 110; ++i) {
            Frames(1);
            shown.emplace_back(pictures.playback->ShownTime(), pictures.Pixel(16, 12));
        }
        return shown;
    };
    auto first = run();
    EXPECT_EQ(run(), first);
    EXPECT_EQ(first.back().first, 900000);
}

// The player's pause holds every playback where it is and the sound with
// it, and the time the pause took is not played afterwards; its mute
// silences the mix while everything plays on.
TEST_F(PlaybackTest, ThePlayersPauseAndMuteReachEveryPlaybackAndTheMix)
{
    UseTimeline({ frames.Get() });
    Playback().SetPlaying(true);
    Frames(20);
    double before = Playback().Position();
    PlayerSwitches& switches = PlayerSwitches::Instance();
    switches.SetPaused(true);
    EXPECT_TRUE(m_technology->Mixer()->IsPaused());
    // A paused application ticks nothing while time goes by.
    Clock().Advance(500);
    switches.SetPaused(false);
    EXPECT_FALSE(m_technology->Mixer()->IsPaused());
    Frames(1);
    EXPECT_EQ(Playback().Position(), before + 10000) << "only the frame after the pause counts";
    EXPECT_TRUE(Playback().IsPlaying());

    switches.SetMuted(true);
    EXPECT_TRUE(m_technology->Mixer()->IsMuted());
    Frames(5);
    EXPECT_EQ(Playback().Position(), before + 60000) << "a muted playback plays on";
    switches.SetMuted(false);
    EXPECT_FALSE(m_technology->Mixer()->IsMuted());
}

} // namespace
} // namespace KOLVO::Testing
