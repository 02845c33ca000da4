/*
 * Drives sound, movie and ambient movie controls the way a script does and checks the players
 * behind them. A test builds a control from script text with Show, gives it messages with Send,
 * and moves time on with Tick, which advances the clock one frame and then updates the media
 * service and the manager. Messages that reach the parent probe land in the shared probe log, from
 * which Ends picks the end messages. Nothing plays on by itself: state read after a message but
 * before a Tick is still that of the same instant.
 */
#include "MediaControlTestSupport.h"

#include "core/Random.h"
#include "media/SoundPlayer.h"

#include <algorithm>

namespace KOLVO::Testing {
namespace {

TEST_F(MediaControlTest, SoundsEndWithAtEndUnlessTheyLoop)
{
    struct Case {
        const char16_t* script;
        bool playing;
        std::vector<std::string> ends;
    };
    const Case cases[] = {
        { u"[Media]\nClass = SoundControl\nSound = pcm16.wav\n", false, { "Screen:AtEnd<Media" } },
        { u"[Media]\nClass = SoundControl\nSound = pcm16.wav\nLoop = true\n", true, {} },
    };
    for (const Case& c : cases) {
        // The log is shared by both cases, so without this the looping case would still see the
        // AtEnd of the first.
        ProbeLog().clear();
        RefPointer<SoundControl> control = Show<SoundControl>(c.script);
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->GetSoundPlayer());
        EXPECT_EQ(Send(*control, u"Play"), kActionDone);
        // Ten times the sound's half second.
        Tick(500);
        EXPECT_EQ(control->GetSoundPlayer()->IsPlaying(), c.playing);
        // The looping sound wraps several times in this span, and the empty list shows that a wrap
        // sends no end message.
        EXPECT_EQ(Ends(), c.ends);
    }
}

TEST_F(MediaControlTest, SettingsGivenBeforeLoadingReachThePlayer)
{
    RefPointer<SoundControl> control
        = Show<SoundControl>(u"[Media]\nClass = SoundControl\nSound = pcm16.wav\nActive = false\nVolume = 7\n");
    ASSERT_TRUE(control);
    // An inactive control makes no player, so the volume of 7 has to be read back from the control
    // itself.
    EXPECT_FALSE(control->GetPlayer());
    EXPECT_EQ(control->GetVolume(), 7u);
    // Not live: transport does nothing and succeeds, settings are stored.
    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    // Zero replaces the scripted 7, so the player's 0 further down shows that the later setting
    // wins and that 0 counts as a real volume.
    EXPECT_EQ(Send(*control, u"Volume(0)"), kActionDone);
    EXPECT_EQ(Send(*control, u"Loop(true)"), kActionDone);
    EXPECT_EQ(Send(*control, u"Active(true)"), kActionDone);
    ASSERT_TRUE(control->GetPlayer());
    EXPECT_EQ(control->GetPlayer()->GetVolume(), 0u);
    EXPECT_TRUE(control->GetPlayer()->IsLooping());
    // Live: they go to the player.
    EXPECT_EQ(Send(*control, u"Volume(100)"), kActionDone);
    EXPECT_EQ(control->GetPlayer()->GetVolume(), 100u);
    // "Position" is a time here, not the control's place.
    EXPECT_EQ(Send(*control, u"Position(250)"), kActionDone);
    EXPECT_EQ(control->GetPlayer()->GetPosition(), 250u);
    EXPECT_EQ(control->GetControlBody()->GetPosition(), (Point {}));
}

TEST_F(MediaControlTest, SoundsThatCannotOpenLeaveTheControlCleared)
{
    RefPointer<SoundControl> control
        = Show<SoundControl>(u"[Media]\nClass = SoundControl\nSound = absent.wav\nBitmap = absent.bmp\n");
    ASSERT_TRUE(control);
    // Show still returns the control when it cannot go live, so failure is read from the body and
    // from the attach result.
    EXPECT_FALSE(control->GetControlBody()->IsLive());
    EXPECT_FALSE(attached);

    // With no bitmap key this time, the absent sound alone must be enough to keep the control from
    // going live.
    control = Show<SoundControl>(u"[Media]\nClass = SoundControl\nSound = absent.wav\n");
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->GetControlBody()->IsLive());
    EXPECT_FALSE(attached);
    EXPECT_TRUE(control->GetSoundName().IsEmpty());
    EXPECT_FALSE(control->GetPlayer());

    control = Show<SoundControl>(u"[Media]\nClass = SoundControl\n");
    ASSERT_TRUE(control);
    // Having no sound at all is no failure: the control goes live without a player and can be
    // given a sound later.
    EXPECT_TRUE(control->GetControlBody()->IsLive());
    EXPECT_EQ(Send(*control, u"Sound(absent.wav)"), kActionFailed);
    EXPECT_TRUE(control->GetSoundName().IsEmpty());
    EXPECT_EQ(Send(*control, u"Sound(pcm8.wav)"), kActionDone);
    ASSERT_TRUE(control->GetPlayer());
    // Without an argument the message drops both the player and the name, and succeeds.
    EXPECT_EQ(Send(*control, u"Sound"), kActionDone);
    EXPECT_FALSE(control->GetPlayer());
    EXPECT_TRUE(control->GetSoundName().IsEmpty());
}

TEST_F(MediaControlTest, TwoMovieKeysPlayAsOneSequenceAndStopGoesBackToTheFirst)
{
    RefPointer<MovieControl> control
        = Show<MovieControl>(u"[Media]\nClass = MovieControl\nSize = 32, 24\nMovie = frames.mov\nMovie = av.mov\n");
    ASSERT_TRUE(control);
    MoviePlayer* player = control->GetMoviePlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(control->GetItems().size(), 2u);
    EXPECT_EQ(player->GetDuration(), 2000u);
    // The body shows the player's bitmap.
    RefPointer<Bitmap> shown;
    Rect source;
    control->GetControlBody()->GetBitmap(shown, source);
    EXPECT_EQ(shown, player->GetBitmap());

    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    // At 10 ms a tick this is 1500 ms, halfway into the second of two one-second movies.
    Tick(150);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(player->GetPosition(), 1000u);
    EXPECT_EQ(Send(*control, u"Stop"), kActionDone);
    Tick(1);
    EXPECT_TRUE(player->IsAtBeginning());
    // The numbered fixture's grey is the frame number times 20, so 0 means frame 0 is back in the
    // bitmap fetched before playing.
    EXPECT_EQ(GreyOf(shown.Get()), 0);
    // Stopped by message: no end message.
    Tick(300);
    EXPECT_EQ(Ends(), std::vector<std::string> {});

    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    // 2500 ms outlasts the 2000 ms sequence, and a single AtEnd shows that the join between the
    // movies sends none.
    Tick(250);
    EXPECT_EQ(Ends(), std::vector<std::string> { "Screen:AtEnd<Media" });
}

TEST_F(MediaControlTest, MovieMessagesChangeTheItems)
{
    RefPointer<MovieControl> control = Show<MovieControl>(u"[Media]\nClass = MovieControl\nMovie = frames.mov\n");
    ASSERT_TRUE(control);
    EXPECT_EQ(Send(*control, u"Append(frames.mov, long.aiff)"), kActionDone);
    // A longer sound holds the picture: 1 s, then 1 s with a 3 s sound.
    EXPECT_EQ(control->GetMoviePlayer()->GetDuration(), 4000u);
    EXPECT_EQ(Send(*control, u"AppendSound(pcm16.wav)"), kActionDone);
    EXPECT_EQ(control->GetItems().size(), 3u);
    // A failed addition is not recorded.
    EXPECT_EQ(Send(*control, u"Append(absent.mov)"), kActionFailed);
    EXPECT_EQ(control->GetItems().size(), 3u);

    // With an argument the message replaces the whole list, so three items become one.
    EXPECT_EQ(Send(*control, u"Movie(av.mov)"), kActionDone);
    EXPECT_EQ(control->GetItems().size(), 1u);
    EXPECT_EQ(control->GetMoviePlayer()->GetDuration(), 1000u);
    // Without arguments "Movie" clears the control.
    EXPECT_EQ(Send(*control, u"Movie"), kActionDone);
    EXPECT_TRUE(control->GetItems().empty());
    EXPECT_FALSE(control->GetMoviePlayer());
    RefPointer<Bitmap> shown;
    Rect source;
    control->GetControlBody()->GetBitmap(shown, source);
    EXPECT_FALSE(shown);
    // With no player the transport answers handled and does nothing.
    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    EXPECT_EQ(Send(*control, u"ToEnd"), kActionDone);
}

TEST_F(MediaControlTest, PlayingBackwardsEndsWithAtBeginning)
{
    RefPointer<MovieControl> control = Show<MovieControl>(u"[Media]\nClass = MovieControl\nMovie = frames.mov\n");
    ASSERT_TRUE(control);
    // Backward play needs somewhere to go: from the end, 1000 ms at rate -2 takes 500 ms, half of
    // the 100 ticks below.
    EXPECT_EQ(Send(*control, u"ToEnd"), kActionDone);
    control->GetMoviePlayer()->SetRate(-2);
    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    Tick(100);
    EXPECT_EQ(Ends(), std::vector<std::string> { "Screen:AtBeginning<Media" });
}

TEST_F(MediaControlTest, TheFirstAmbientPlayTakesTheFirstCandidate)
{
    // The first movie could never be drawn: its weight is 0.
    RefPointer<AmbientControl> control = Show<AmbientControl>(
        u"[Media]\nClass = AmbientMovieControl\nMovie = vga.mov, 0\nMovie = \nMovie = frames.mov\n");
    ASSERT_TRUE(control);
    // Three keys give two names, as the empty one is skipped.
    EXPECT_EQ(control->GetNames().size(), 2u);
    EXPECT_FALSE(control->GetMoviePlayer());
    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    ASSERT_TRUE(control->GetMoviePlayer());
    // The two movies differ in size, so the size tells which was chosen.
    EXPECT_EQ(control->GetMoviePlayer()->GetSize(), (Size { 640, 480 }));
    // Past its end the draw can only give the second.
    Tick(20);
    EXPECT_EQ(control->GetMoviePlayer()->GetSize(), (Size { 32, 24 }));
    EXPECT_TRUE(control->GetMoviePlayer()->IsPlaying());
    EXPECT_EQ(Send(*control, u"Pause"), kActionDone);
    EXPECT_FALSE(control->GetMoviePlayer()->IsPlaying());
}

TEST_F(MediaControlTest, AmbientWeightsShareTheDraws)
{
    RefPointer<AmbientControl> control
        = Show<AmbientControl>(u"[Media]\nClass = AmbientMovieControl\nMovie = frames.mov, 3\nMovie = av.mov\n");
    ASSERT_TRUE(control);
    int counts[2] = { 0, 0 };
    for (int i = 0; i < 4000; ++i) {
        Clock().Advance(kFrameMilliseconds);
        int chosen = control->Choose();
        // A negative choice would index outside counts, so the test must stop here and not merely
        // record a failure.
        ASSERT_GE(chosen, 0);
        ++counts[chosen];
    }
    // Weight 3 against the default weight should give about 3000 to 1000 draws, a ratio of 3; the
    // bounds leave a tenth either way for chance.
    double ratio = double(counts[0]) / double(counts[1]);
    EXPECT_GT(ratio, 2.7);
    EXPECT_LT(ratio, 3.3);
}

} // namespace
} // namespace KOLVO::Testing
