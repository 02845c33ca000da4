#include "MediaTestSupport.h"

#include "media/AudioMixer.h"

#include <cmath>
#include <set>

namespace KOLVO::Testing {
namespace {

class CodecTest : public MediaTest { };

// Every period picture codec decodes into pictures of the movie's size.
TEST_F(CodecTest, PeriodPictureCodecsPlay)
{
    // Raw video is covered by the numbered movie of the playback tests.
    const char* movies[] = { "cinepak.mov", "rpza.mov", "smc.mov", "qtrle.mov", "svq1.mov", "mjpeg.mov" };
    for (const char* name : movies) {
        SCOPED_TRACE(name);
        RefPointer<FFmpegMovie> movie = LoadFixture(name);
        ASSERT_TRUE(movie);
        Size size = movie->GetSize();
        EXPECT_GT(size.width, 0);
        EXPECT_GT(movie->GetDuration(), 400u);
        PictureProbe probe(*m_technology, int(size.width), int(size.height));
        MediaTimeline timeline;
        timeline.InsertWhole(movie->TimelineSource(), 0);
        probe.playback->SetTimeline(timeline);
        probe.playback->SetPlaying(true);
        Frames(int(movie->GetDuration() / 10) + 5);
        EXPECT_FALSE(probe.playback->IsPlaying());
        EXPECT_GE(probe.playback->FramesDrawn(), 5u);
        // The last picture is drawn, not a blank buffer.
        std::set<uint32_t> colours;
        for (int y = 0; y < int(size.height); y += 4)
            for (int x = 0; x < int(size.width); x += 4)
                colours.insert(probe.Pixel(x, y) & 0xFFFFFF);
        EXPECT_GT(colours.size(), 1u);
    }
}

// Every period sound codec and sound file decodes to the sound's length.
TEST_F(CodecTest, PeriodSoundCodecsAndFilesPlay)
{
    const char* sounds[] = { "ima4.mov", "ima4.aiff", "pcm16.aiff", "pcm8.aiff", "pcm8.wav", "pcm16.wav", "ulaw.wav",
        "ulaw.mov", "av.mov" };
    const int rate = m_technology->Mixer()->SampleRate();
    for (const char* name : sounds) {
        SCOPED_TRACE(name);
        RefPointer<FFmpegMovie> movie = LoadFixture(name);
        ASSERT_TRUE(movie);
        int stream = -1;
        for (const auto& track : movie->TimelineSource().tracks)
            if (track.kind == MediaTimeline::Kind::Audio)
                stream = track.stream;
        ASSERT_GE(stream, 0);
        auto decoder = FFmpegAudioDecoder::Open(movie->Source(), movie->Name(), stream, rate);
        ASSERT_TRUE(decoder);
        std::vector<float> samples;
        int64_t time = 0;
        while (decoder->Next(samples, time)) { }
        double seconds = double(samples.size() / 2) / rate;
        EXPECT_NEAR(seconds, movie->GetDuration() / 1000.0, 0.05);
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        // The fixtures are sine tones an eighth of full scale.
        EXPECT_GT(peak, 0.08f);
    }
}

} // namespace
} // namespace KOLVO::Testing
