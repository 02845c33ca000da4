#include "MediaTestSupport.h"

#include "media/AudioMixer.h"
#include "media/SDLAudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace KOLVO::Testing {
namespace {

// A device that counts how often it is opened.
class CountingDevice : public AudioDevice {
public:
    explicit CountingDevice(int& opened)
        : m_opened(opened)
    {
    }
    bool Open(AudioMixer&, std::string&) override
    {
        ++m_opened;
        return true;
    }

private:
    int& m_opened;
};

class AudioDeviceTest : public MediaTest {
protected:
    // A playback of a whole file on its own mixer.
    std::unique_ptr<FFmpegPlayback> Play(
        const std::shared_ptr<AudioMixer>& mixer, const std::string& name, bool playing = true)
    {
        RefPointer<FFmpegMovie> movie = LoadFixture(name);
        EXPECT_TRUE(movie);
        if (!movie)
            return nullptr;
        m_movies.push_back(movie);
        auto playback = std::make_unique<FFmpegPlayback>(mixer, &FFmpegMovieMaterial);
        MediaTimeline timeline;
        timeline.InsertWhole(movie->TimelineSource(), 0);
        playback->SetTimeline(timeline);
        playback->SetPlaying(playing);
        return playback;
    }

    static float Peak(const std::vector<float>& samples)
    {
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    std::vector<RefPointer<FFmpegMovie>> m_movies;
};

// Titles that never play a sound never open the device; the first sound
// that plays opens it, once.
TEST_F(AudioDeviceTest, TheDeviceOpensWithTheFirstSoundThatPlays)
{
    int opened = 0;
    auto mixer = std::make_shared<AudioMixer>(std::make_unique<CountingDevice>(opened));
    auto silent = Play(mixer, "frames.mov");
    auto loaded = Play(mixer, "pcm16.wav", false);
    EXPECT_EQ(opened, 0) << "a silent movie or a sound that is only loaded";
    auto first = Play(mixer, "pcm16.wav");
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(mixer->HasDevice());
    auto second = Play(mixer, "av.mov");
    loaded->SetPlaying(true);
    EXPECT_EQ(opened, 1);
}

// On a device the picture holds until the sound is heard, then counts from
// the moment it was.
TEST_F(AudioDeviceTest, APictureWaitsForItsSoundOnADevice)
{
    int opened = 0;
    auto mixer = std::make_shared<AudioMixer>(std::make_unique<CountingDevice>(opened));
    auto movie = Play(mixer, "av.mov");
    ASSERT_TRUE(movie);
    for (int i = 0; i < 10; ++i) {
        Clock().Advance(kFrameMilliseconds);
        movie->Advance(TimeGetTime());
    }
    EXPECT_EQ(movie->Position(), 0);
    // The device takes the sound, heard 50 ms ago: once the worker has
    // decoded it.
    std::vector<float> out(64 * 2);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Peak(out) == 0.0f && std::chrono::steady_clock::now() < giveUp) {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        mixer->MixForDevice(
            out.data(), 64, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - 50000000, 0);
        std::this_thread::yield();
    }
    ASSERT_GT(Peak(out), 0.0f);
    Clock().Advance(kFrameMilliseconds);
    movie->Advance(TimeGetTime());
    EXPECT_GE(movie->Position(), 50000);
    EXPECT_LT(movie->Position(), 10000000);
}

// Headless runs play their sounds without ever starting the sound system.
TEST_F(AudioDeviceTest, AHeadlessRunNeverStartsTheSoundSystem)
{
    EXPECT_FALSE(m_technology->Mixer()->HasDevice());
    auto sound = Play(m_technology->Mixer(), "pcm16.wav");
    m_technology->AddPlayback(sound.get());
    Frames(60);
    m_technology->RemovePlayback(sound.get());
    EXPECT_FALSE(sound->IsPlaying()) << "it played to its end";
    EXPECT_FALSE(m_technology->Mixer()->HasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Without a sound card the sound library's own complaints stay off the
// terminal; one line says the title plays without sound, and the sound
// still plays to its end.
TEST_F(AudioDeviceTest, WithoutASoundDeviceOneLineSaysSo)
{
    // The sound system this starts is stopped again, so that the tests after
    // it find it as a headless run leaves it.
    struct SoundSystemStopped {
        ~SoundSystemStopped() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
    } stopped;
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "NoSuchCardHere", 1);
    TempFolder folder;
    std::fflush(stderr);
    int saved = dup(2);
    FILE* capture = std::fopen((folder / "stderr").c_str(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), 2);
    auto mixer = std::make_shared<AudioMixer>(CreateSDLAudioDevice());
    auto sound = Play(mixer, "pcm16.wav");
    auto again = Play(mixer, "ulaw.wav");
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("ALSA_CARD");

    EXPECT_FALSE(mixer->HasDevice());
    std::string text = ReadText(folder / "stderr");
    EXPECT_EQ(text.rfind("player: no sound device (", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("; playing without sound\n")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

    m_technology->AddPlayback(sound.get());
    Frames(60);
    m_technology->RemovePlayback(sound.get());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->Position(), sound->Duration());
}

} // namespace
} // namespace KOLVO::Testing
