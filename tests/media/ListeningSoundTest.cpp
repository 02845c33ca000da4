#include "ListeningSupport.h"

namespace KOLVO::Testing {
namespace {

// What a sound source is made of, as ffmpeg's filters write it.
std::string Tone(int channels, int rate, double seconds)
{
    std::string expression = channels == 1 ? "0.5*sin(2*PI*440*t)" : "0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t)";
    return "-f lavfi -i \"aevalsrc='" + expression + "':s=" + std::to_string(rate) + ":d=" + std::to_string(seconds)
        + "\"";
}

std::string Noise(int channels, int rate, double seconds)
{
    std::string expression = channels == 1 ? "0.3*(random(0)*2-1)" : "0.3*(random(0)*2-1)|0.3*(random(1)*2-1)";
    return "-f lavfi -i \"aevalsrc='" + expression + "':s=" + std::to_string(rate) + ":d=" + std::to_string(seconds)
        + "\"";
}

struct Format {
    const char* name;
    const char* codec;
    const char* container;
    int channels;
    int rate;
    bool noise;
};

// The period's sound formats, in the containers titles used them in.
const Format kFormats[] = {
    { "ima4-mono-22050.mov", "adpcm_ima_qt", "mov", 1, 22050, false },
    { "ima4-stereo-44100.mov", "adpcm_ima_qt", "mov", 2, 44100, true },
    { "ima4-mono-11025.aifc", "adpcm_ima_qt", "aiff", 1, 11025, false },
    { "s16be-stereo-22050.aiff", "pcm_s16be", "aiff", 2, 22050, false },
    { "s16be-mono-44100.mov", "pcm_s16be", "mov", 1, 44100, true },
    { "s16le-stereo-11025.mov", "pcm_s16le", "mov", 2, 11025, true },
    { "u8-mono-11025.aifc", "pcm_u8", "aiff", 1, 11025, false },
    { "u8-stereo-22050.mov", "pcm_u8", "mov", 2, 22050, true },
    { "s8-mono-22050.aiff", "pcm_s8", "aiff", 1, 22050, true },
    { "s16le-stereo-44100.wav", "pcm_s16le", "wav", 2, 44100, false },
    { "u8-mono-22050.wav", "pcm_u8", "wav", 1, 22050, true },
    { "ulaw-mono-22050.mov", "pcm_mulaw", "mov", 1, 22050, false },
    { "alaw-stereo-11025.wav", "pcm_alaw", "wav", 2, 11025, true },
    { "alaw-mono-22050.aifc", "pcm_alaw", "aiff", 1, 22050, false },
};

std::string MakeSound(const Format& format, double seconds = 0.6)
{
    std::string source
        = format.noise ? Noise(format.channels, format.rate, seconds) : Tone(format.channels, format.rate, seconds);
    return Generated(format.name, source + " -c:a " + format.codec + " -f " + format.container);
}

class ListeningSoundTest : public ListeningTest {
protected:
    // A sound control for a file of the listening folder, with more keys.
    RefPointer<SoundControl> ShowSound(const std::string& name, const std::string& keys = "")
    {
        return ShowControl<SoundControl>("[Media]\nClass = SoundControl\nSound = " + name + "\n" + keys);
    }

    // Plays the file with a sound control from the next frame on: what is
    // heard is the reference (cut at full scale as the mixer cuts), sample
    // for sample, and nothing after it.
    void ExpectPlaysAs(const std::string& name, std::vector<float> reference)
    {
        for (float& s : reference)
            s = std::clamp(s, -1.0f, 1.0f);
        RefPointer<SoundControl> control = ShowSound(name);
        ASSERT_TRUE(control && control->GetPlayer());
        Tick(3);
        size_t start = Now();
        EXPECT_EQ(Send(*control, u"Play"), kActionDone);
        Tick(int(reference.size() / 2 / kFrameFrames) + 10);
        Comparison c = Compare(recording->Frames(), start, reference, reference.size() / 2);
        EXPECT_EQ(c.lag, 0);
        EXPECT_LT(c.maxError, kSameSound);
        EXPECT_EQ(c.compared, reference.size() / 2);
        EXPECT_EQ(Peak(recording->Frames(), start + reference.size() / 2, Now()), 0.0f);
        Send(*control, u"Clear");
    }
};

// What a sound control plays is ffmpeg's decode of the file, resampled to
// the mixer's rate, sample for sample from the frame it was started in.
TEST_F(ListeningSoundTest, ASoundControlPlaysWhatTheFileHolds)
{
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        ExpectPlaysAs(format.name, ReferenceDecode(MakeSound(format), format.channels));
    }
}

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// An AIFF-C file of compressed frames, written by hand: nothing encodes
// MACE today, but any bytes decode.
std::string MaceFile(const std::string& name, const char* compression, int channels, int bytesPerFrame)
{
    const uint32_t frames = 3675;
    std::vector<uint8_t> comm;
    Put(comm, uint32_t(channels), 2);
    Put(comm, frames, 4);
    Put(comm, 8, 2);
    // 22050 as an 80-bit float: exponent 16383 + 14, mantissa 22050 << 49.
    Put(comm, 16383 + 14, 2);
    Put(comm, uint32_t((22050ull << 49) >> 32), 4);
    Put(comm, 0, 4);
    comm.insert(comm.end(), compression, compression + 4);
    Put(comm, 0, 2);
    std::vector<uint8_t> sound(8, 0);
    uint32_t state = 1;
    for (uint32_t i = 0; i < frames * uint32_t(bytesPerFrame * channels); ++i) {
        state = state * 214013 + 2531011;
        sound.push_back(uint8_t(state >> 16));
    }
    std::vector<uint8_t> body { 'A', 'I', 'F', 'C', 'F', 'V', 'E', 'R' };
    Put(body, 4, 4);
    Put(body, 0xA2805140, 4);
    body.insert(body.end(), { 'C', 'O', 'M', 'M' });
    Put(body, uint32_t(comm.size()), 4);
    body.insert(body.end(), comm.begin(), comm.end());
    body.insert(body.end(), { 'S', 'S', 'N', 'D' });
    Put(body, uint32_t(sound.size()), 4);
    body.insert(body.end(), sound.begin(), sound.end());
    std::vector<uint8_t> file { 'F', 'O', 'R', 'M' };
    Put(file, uint32_t(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    std::string path = ListeningFolder() + "/" + name;
    WriteFile(path, file);
    return path;
}

// MACE has no encoder to make a sound with; bytes of any kind show that its
// two decoders play a file as the library decodes it.
TEST_F(ListeningSoundTest, MaceSoundsPlayAsTheLibraryDecodesThem)
{
    struct Case {
        const char* name;
        const char* compression;
        int channels;
        int bytesPerFrame;
    };
    const Case cases[] = {
        { "mace3-mono.aifc", "MAC3", 1, 2 },
        { "mace6-mono.aifc", "MAC6", 1, 1 },
        { "mace3-stereo.aifc", "MAC3", 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = MaceFile(c.name, c.compression, c.channels, c.bytesPerFrame);
        std::vector<float> reference = ReferenceDecode(path, c.channels);
        EXPECT_EQ(reference.size() / 2, size_t(AudioMixer::kSampleRate)) << "a second of sound";
        ExpectPlaysAs(c.name, reference);
    }
}

std::vector<float> Scaled(std::vector<float> frames, float gain)
{
    for (float& s : frames)
        s *= gain;
    return frames;
}

// Volume v of 1 to 255 plays at v + 1 out of 256, and 0 is silent; the
// script's key and the message alike.
TEST_F(ListeningSoundTest, VolumesScaleTheSound)
{
    const Format format { "s16le-mono-44100.wav", "pcm_s16le", "wav", 1, 44100, false };
    std::vector<float> reference = ReferenceDecode(MakeSound(format), 1);
    struct Case {
        const char* keys;
        const char16_t* message;
        float gain;
    };
    const Case cases[] = {
        { "Volume = 0\n", nullptr, 0.0f },
        { "Volume = 1\n", nullptr, 2 / 256.0f },
        { "", u"Volume(100)", 101 / 256.0f },
        { "Volume = 7\n", u"Volume(255)", 1.0f },
        { "", nullptr, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RefPointer<SoundControl> control = ShowSound(format.name, c.keys);
        ASSERT_TRUE(control && control->GetPlayer());
        if (c.message) {
            EXPECT_EQ(Send(*control, c.message), kActionDone);
        }
        size_t start = Now();
        EXPECT_EQ(Send(*control, u"Play"), kActionDone);
        Tick(65);
        Comparison compared = Compare(recording->Frames(), start, Scaled(reference, c.gain), reference.size() / 2, 0);
        EXPECT_LT(compared.maxError, kSameSound);
        EXPECT_EQ(compared.compared, reference.size() / 2);
        Send(*control, u"Clear");
    }
}

// A volume given while the sound is not loaded reaches it when it loads.
TEST_F(ListeningSoundTest, AVolumeGivenBeforeLoadingIsAppliedAtLoad)
{
    const Format format { "s16le-mono-44100.wav", "pcm_s16le", "wav", 1, 44100, false };
    std::vector<float> reference = ReferenceDecode(MakeSound(format), 1);
    RefPointer<SoundControl> control = ShowSound(format.name, "Active = false\n");
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->GetPlayer());
    EXPECT_EQ(Send(*control, u"Volume(0)"), kActionDone);
    EXPECT_EQ(Send(*control, u"Active(true)"), kActionDone);
    ASSERT_TRUE(control->GetPlayer());
    size_t start = Now();
    EXPECT_EQ(Send(*control, u"Play"), kActionDone);
    Tick(30);
    EXPECT_EQ(Peak(recording->Frames(), start, Now()), 0.0f);
    // Heard once it is turned up, from where it had got to.
    size_t loud = Now();
    EXPECT_EQ(Send(*control, u"Volume(255)"), kActionDone);
    Tick(10);
    std::vector<float> rest(reference.begin() + std::ptrdiff_t((loud - start) * 2), reference.end());
    EXPECT_LT(Compare(recording->Frames(), loud, rest, 10 * kFrameFrames, 0).maxError, kSameSound);
}

// A looping sound goes on into its next lap without a gap, the seam as
// smooth as the sound itself, and never ends.
TEST_F(ListeningSoundTest, ALoopingSoundHasNoSeam)
{
    // 0.4 s of 440 Hz is a whole number of periods: played on end to end
    // the tone never breaks.
    const Format formats[] = {
        { "loop-s16be-stereo-22050.aiff", "pcm_s16be", "aiff", 2, 22050, false },
        { "loop-s16le-mono-44100.wav", "pcm_s16le", "wav", 1, 44100, false },
        { "loop-u8-mono-11025.mov", "pcm_u8", "mov", 1, 11025, false },
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        std::vector<float> reference = ReferenceDecode(MakeSound(format, 0.4), format.channels);
        const size_t lap = reference.size() / 2;
        ASSERT_EQ(lap, size_t(AudioMixer::kSampleRate * 2 / 5));
        ProbeLog().clear();
        RefPointer<SoundControl> control = ShowSound(format.name, "Loop = true\n");
        ASSERT_TRUE(control);
        size_t start = Now();
        EXPECT_EQ(Send(*control, u"Play"), kActionDone);
        Tick(260);
        EXPECT_TRUE(control->GetPlayer()->IsPlaying());
        EXPECT_EQ(Ends(), std::vector<std::string> {});

        std::vector<float> heard = recording->Frames();
        heard.erase(heard.begin(), heard.begin() + std::ptrdiff_t(start * 2));
        heard.resize(5 * lap * 2);
        // The largest step between two frames of the tone, over a lap.
        auto step = [](const std::vector<float>& frames, size_t from, size_t to) {
            float largest = 0;
            for (size_t i = from + 1; i < to; ++i)
                for (int side = 0; side < 2; ++side)
                    largest = std::max(largest, std::fabs(frames[i * 2 + side] - frames[(i - 1) * 2 + side]));
            return largest;
        };
        float smooth = step(reference, 0, lap);
        // The reference, decoded once, fades in and out over the
        // resampler's reach; the loop is resampled as one long sound.
        const size_t reach = format.rate == AudioMixer::kSampleRate ? 0 : 64;
        for (size_t seam = 0; seam < 5 * lap; seam += lap) {
            SCOPED_TRACE(seam / lap);
            if (seam > 0) {
                EXPECT_LE(step(heard, seam - 64, seam + 64), smooth * 1.01f);
            }
            std::vector<float> part(reference.begin() + std::ptrdiff_t(reach * 2), reference.end());
            Comparison lapHeard = Compare(heard, seam + reach, part, lap - 2 * reach, 0);
            EXPECT_LT(lapHeard.maxError, kSameSound);
            EXPECT_EQ(lapHeard.compared, lap - 2 * reach);
        }
        EXPECT_GT(Peak(heard, 0, heard.size() / 2), 0.45f);
        Send(*control, u"Clear");
    }
}

// Two sounds at once are summed, and what goes past full scale is cut.
TEST_F(ListeningSoundTest, SoundsPlayingTogetherAreSummed)
{
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        { "0.3*sin(2*PI*440*t)", "0.3*sin(2*PI*660*t)" },
        { "0.7*sin(2*PI*440*t)", "0.7*sin(2*PI*440*t)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + std::string(" + ") + c.second);
        std::string names[2];
        std::vector<float> references[2];
        RefPointer<SoundControl> controls[2];
        for (int i = 0; i < 2; ++i) {
            std::string expression = i == 0 ? c.first : c.second;
            names[i] = "sum-" + std::to_string(&c - cases) + "-" + std::to_string(i) + ".wav";
            references[i] = ReferenceDecode(
                Generated(
                    names[i], "-f lavfi -i \"aevalsrc='" + expression + "':s=22050:d=0.5\" -c:a pcm_s16le -f wav"),
                1);
            controls[i] = ShowSound(names[i]);
            ASSERT_TRUE(controls[i]);
        }
        size_t start = Now();
        EXPECT_EQ(Send(*controls[0], u"Play"), kActionDone);
        EXPECT_EQ(Send(*controls[1], u"Play"), kActionDone);
        Tick(55);
        std::vector<float> expected(references[0].size());
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = std::clamp(references[0][i] + references[1][i], -1.0f, 1.0f);
        Comparison compared = Compare(recording->Frames(), start, expected, expected.size() / 2, 0);
        EXPECT_LT(compared.maxError, kSameSound);
        EXPECT_EQ(compared.compared, expected.size() / 2);
        for (auto& control : controls)
            Send(*control, u"Clear");
    }
}

} // namespace
} // namespace KOLVO::Testing
