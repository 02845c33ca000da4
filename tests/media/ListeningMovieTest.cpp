#include "ListeningSupport.h"

namespace KOLVO::Testing {
namespace {

// Movie control keys for files of the listening folder.
class ListeningMovieTest : public ListeningTest {
protected:
    RefPointer<MovieControl> ShowMovie(const std::string& keys)
    {
        return ShowControl<MovieControl>("[Media]\nClass = MovieControl\nSize = 32, 24\n" + keys);
    }

    Bitmap* Picture(MovieControl& control) { return control.GetMoviePlayer()->GetBitmap().Get(); }

    // A second of pictures whose grey level tells their number: 20 n.
    static std::string Numbered()
    {
        return Generated("numbered.mov",
            "-f lavfi -i 'color=c=black:s=32x24:r=10:d=1,format=gray,geq=lum=N*20,format=rgb24' -c:v qtrle -f mov");
    }

    static std::string Tone(const std::string& name, double seconds)
    {
        return Generated(name,
            "-f lavfi -i \"aevalsrc='0.5*sin(2*PI*440*t)':s=22050:d=" + std::to_string(seconds)
                + "\" -c:a pcm_s16be -f aiff");
    }
};

// A minute of movie with sound, a tenth of its pictures white and the rest
// black, and a tone with every white stretch: the sound starts with the
// first picture, and every tone is heard within 10 ms of its picture.
TEST_F(ListeningMovieTest, AMoviesSoundStartsWithItsFirstPictureAndStaysWithIt)
{
    Generated("sync.mov",
        "-f lavfi -i \"color=c=black:s=32x24:r=15:d=60,format=gray,"
        "geq=lum='if(lt(mod(T\\,10)\\,0.2)\\,255\\,0)',format=rgb24\" "
        "-f lavfi -i \"aevalsrc='if(lt(mod(t\\,10)\\,0.2)\\,0.5*sin(2*PI*1000*t)\\,0)':s=22050:d=60\" "
        "-c:v cinepak -c:a adpcm_ima_qt -f mov");
    RefPointer<MovieControl> control = ShowMovie("Movie = sync.mov\n");
    ASSERT_TRUE(control && control->GetMoviePlayer());
    EXPECT_EQ(control->GetMoviePlayer()->GetDuration(), 60000u);
    Tick(5);
    // Where the first picture starts showing, and every white one after a
    // black one, in frames of the recording.
    std::vector<size_t> pictures { Now() };
    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    bool white = true;
    for (int frame = 0; frame < 6020; ++frame) {
        Tick(1);
        bool now = GreyOf(Picture(*control)) > 128;
        if (now && !white)
            pictures.push_back(Now());
        white = now;
    }
    EXPECT_FALSE(control->GetMoviePlayer()->IsPlaying());
    ASSERT_EQ(pictures.size(), 6u);
    std::vector<float> heard = recording->Frames();
    const double frame = 1000.0 / AudioMixer::kSampleRate;
    for (size_t shown : pictures) {
        SCOPED_TRACE(shown);
        // The tone is decoded from silence: the codec's step size takes a
        // few samples to grow, well within a millisecond.
        long tone = Onset(heard, shown > 22050 ? shown - 22050 : 0, 0.05f);
        ASSERT_GE(tone, 0);
        EXPECT_LE(std::fabs(double(tone) - double(shown)) * frame, 10.0);
        EXPECT_LE(std::fabs(double(tone) - double(shown)) * frame, 1.0) << "it is closer than that";
    }
}

// Items of a movie control put its sounds where their pictures are: a
// sound item laid over the whole sequence starts with its first picture,
// one given with a movie starts with that movie.
TEST_F(ListeningMovieTest, SoundsLaidOverASequenceStartWhereTheyBelong)
{
    Numbered();
    std::vector<float> reference = ReferenceDecode(Tone("tone-half.aiff", 0.5), 1);
    struct Case {
        const char* keys;
        // Seconds into the sequence.
        int start;
    };
    const Case cases[] = {
        { "Movie = numbered.mov\nMovie = numbered.mov\nSound = tone-half.aiff\n", 0 },
        { "Sound = tone-half.aiff\nMovie = numbered.mov\nMovie = numbered.mov\n", 0 },
        { "Movie = numbered.mov\nMovie = numbered.mov, tone-half.aiff\n", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RefPointer<MovieControl> control = ShowMovie(c.keys);
        ASSERT_TRUE(control && control->GetMoviePlayer());
        size_t start = Now();
        EXPECT_EQ(Send(*control, u"Play"), kActionDone);
        Tick(220);
        std::vector<float> heard = recording->Frames();
        size_t at = start + size_t(c.start) * AudioMixer::kSampleRate;
        EXPECT_EQ(Peak(heard, start, at), 0.0f);
        Comparison compared = Compare(heard, at, reference, reference.size() / 2, 0);
        EXPECT_LT(compared.maxError, kSameSound);
        EXPECT_EQ(compared.compared, reference.size() / 2);
        Send(*control, u"Clear");
    }
}

// A sound longer than its pictures holds the last picture while it plays
// on to its end, and the movie ends with the sound.
TEST_F(ListeningMovieTest, ALongerSoundHoldsTheLastPictureUntilItEnds)
{
    Numbered();
    std::vector<float> reference = ReferenceDecode(Tone("tone-long.aiff", 2.5), 1);
    ProbeLog().clear();
    RefPointer<MovieControl> control = ShowMovie("Movie = numbered.mov, tone-long.aiff\n");
    ASSERT_TRUE(control && control->GetMoviePlayer());
    EXPECT_EQ(control->GetMoviePlayer()->GetDuration(), 2500u);
    size_t start = Now();
    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    for (int frame = 1; frame <= 245; ++frame) {
        Tick(1);
        if (frame >= 95) {
            ASSERT_EQ(GreyOf(Picture(*control)), 180) << frame;
        }
    }
    EXPECT_EQ(Ends(), std::vector<std::string> {});
    Tick(10);
    EXPECT_EQ(Ends(), std::vector<std::string> { "Screen:AtEnd<Media" });
    Comparison compared = Compare(recording->Frames(), start, reference, reference.size() / 2, 0);
    EXPECT_LT(compared.maxError, kSameSound);
    EXPECT_EQ(compared.compared, reference.size() / 2);
}

// "Pause" and "Stop" silence the sound from the next frame's time on;
// "Play" goes on from where it was, after "Stop" from the start. A sound
// control and a movie with sound alike.
TEST_F(ListeningMovieTest, PauseAndStopSilenceAtOnceAndPlayResumes)
{
    Numbered();
    std::string noise = Generated("noise-stereo.mov",
        "-f lavfi -i 'color=c=gray:s=32x24:r=10:d=1' "
        "-f lavfi -i \"aevalsrc='0.3*(random(0)*2-1)|0.3*(random(1)*2-1)':s=44100:d=1\" "
        "-c:v qtrle -c:a pcm_s16be -f mov");
    std::vector<float> reference = ReferenceDecode(noise, 2);
    const char* scripts[] = {
        "[Media]\nClass = SoundControl\nSound = noise-stereo.mov\n",
        "[Media]\nClass = MovieControl\nSize = 32, 24\nMovie = noise-stereo.mov\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        RefPointer<Messenger> control;
        if (script == scripts[0])
            control = ShowControl<SoundControl>(script);
        else
            control = ShowControl<MovieControl>(script);
        ASSERT_TRUE(control);
        // What should be heard, a frame at a time: the sound's frame, or none.
        std::vector<long> expected;
        auto run = [&](const char16_t* message, int frames, long from) {
            EXPECT_EQ(Send(*control, message), kActionDone);
            Tick(frames);
            for (int i = 0; i < frames; ++i)
                expected.push_back(from < 0 ? -1 : from + i);
        };
        size_t start = Now();
        run(u"Play", 20, 0);
        run(u"Pause", 10, -1);
        run(u"Play", 20, 20);
        run(u"Stop", 5, -1);
        run(u"Play", 30, 0);
        std::vector<float> heard = recording->Frames();
        for (size_t f = 0; f < expected.size(); ++f) {
            SCOPED_TRACE(f);
            size_t at = start + f * kFrameFrames;
            if (expected[f] < 0) {
                ASSERT_EQ(Peak(heard, at, at + kFrameFrames), 0.0f);
                continue;
            }
            std::vector<float> part(reference.begin() + std::ptrdiff_t(size_t(expected[f]) * kFrameFrames * 2),
                reference.begin() + std::ptrdiff_t(size_t(expected[f] + 1) * kFrameFrames * 2));
            ASSERT_LT(Compare(heard, at, part, kFrameFrames, 0).maxError, kSameSound);
        }
        Send(*control, u"Clear");
    }
}

} // namespace
} // namespace KOLVO::Testing
