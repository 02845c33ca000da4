#include "media/SDLAudioDevice.h"

#include "app/SDLEventDispatch.h"
#include "media/PosixSoundLibrary.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

namespace KOLVO {

namespace {

constexpr int kDeviceFrames = 1024;

// What the device's thread calls into. It outlives the device object: a
// device is never closed, since closing waits for the thread to wake from
// its sleep, and at exit nothing should wait on it. Kept reachable here.
struct Link {
    std::mutex lock;
    AudioMixer* mixer { nullptr };
    int64_t latency { 0 };
};

std::vector<Link*>& Links()
{
    // Never destroyed: the device's thread runs until the process ends.
    static auto* links = new std::vector<Link*>;
    return *links;
}

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Callback(void* userdata, Uint8* stream, int length)
{
    auto* link = static_cast<Link*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = length / int(sizeof(float) * AudioMixer::kChannels);
    std::lock_guard<std::mutex> guard(link->lock);
    if (link->mixer)
        link->mixer->MixForDevice(out, frames, SteadyNanoseconds(), link->latency);
    else
        std::fill(out, out + size_t(frames) * AudioMixer::kChannels, 0.0f);
}

class SDLAudioDevice : public AudioDevice {
public:
    ~SDLAudioDevice() override
    {
        if (!m_device)
            return;
        {
            std::lock_guard<std::mutex> guard(m_link->lock);
            m_link->mixer = nullptr;
        }
        // Pausing waits only for a mix in progress, never for the sleep.
        SDL_PauseAudioDevice(m_device, 1);
    }

    bool Open(AudioMixer& mixer, std::string& reason) override
    {
        QuietenSoundLibrary();
        const char* problem = nullptr;
        if (!InitializeSDLAudio(&problem)) {
            reason = problem ? problem : "the sound system does not start";
            return Refuse(reason);
        }
        auto link = std::make_unique<Link>();
        link->mixer = &mixer;
        SDL_AudioSpec wanted {};
        wanted.freq = AudioMixer::kSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = AudioMixer::kChannels;
        wanted.samples = kDeviceFrames;
        wanted.callback = &Callback;
        wanted.userdata = link.get();
        SDL_AudioSpec obtained {};
        // SDL converts to what the device wants; the mix stays in one format.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0) {
            reason = SDL_GetError();
            return Refuse(reason);
        }
        link->latency = int64_t(obtained.samples) * 1000000000 / AudioMixer::kSampleRate;
        m_link = link.release();
        Links().push_back(m_link);
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

private:
    static bool Refuse(const std::string& reason)
    {
        std::fprintf(stderr, "player: no sound device (%s); playing without sound\n",
            reason.empty() ? "none found" : reason.c_str());
        return false;
    }

    SDL_AudioDeviceID m_device { 0 };
    Link* m_link { nullptr };
};

} // namespace

std::unique_ptr<AudioDevice> CreateSDLAudioDevice()
{
    return std::make_unique<SDLAudioDevice>();
}

} // namespace KOLVO
