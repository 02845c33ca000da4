/*
 * Mixes the added channels into the buffers of an SDL audio device. The constructor opens and
 * starts the device; from then on SDL calls Callback on its own thread, which walks the channel
 * list under m_lock, the lock that adding and removing take too. Without a device m_device stays
 * 0: channels are still kept, but nothing asks them for sound.
 */
#include "media/SDLAudioMixer.h"

#include "app/SDLEventDispatch.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace KOLVO {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kDeviceFrames = 1024;

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class SDLAudioMixer : public AudioMixer {
public:
    SDLAudioMixer()
    {
        if (!InitializeSDLAudio())
            return;
        SDL_AudioSpec wanted {};
        wanted.freq = kSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = kDeviceFrames;
        wanted.callback = &SDLAudioMixer::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained {};
        // SDL converts to what the device wants; the mix stays in one format.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0)
            return;
        // The length of one device buffer in nanoseconds: 1024 frames at 44100 give 23219954. The
        // product needs 64 bits. The device opens paused, so this is set before the first callback
        // reads it.
        m_latency = int64_t(obtained.samples) * 1000000000 / kSampleRate;
        SDL_PauseAudioDevice(m_device, 0);
    }

    ~SDLAudioMixer() override
    {
        // Closing waits for a running callback, so none uses the members after they are destroyed.
        if (m_device)
            SDL_CloseAudioDevice(m_device);
    }

    int SampleRate() override { return kSampleRate; }

    void AddChannel(const std::shared_ptr<AudioChannel>& channel) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (std::find(m_channels.begin(), m_channels.end(), channel) == m_channels.end())
            m_channels.push_back(channel);
    }

    void RemoveChannel(const std::shared_ptr<AudioChannel>& channel) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The callback holds the same lock for its whole pass, so once this returns the mix no
        // longer touches the channel.
        m_channels.erase(std::remove(m_channels.begin(), m_channels.end(), channel), m_channels.end());
    }

    bool HasDevice() override { return m_device != 0; }

private:
    static void Callback(void* userdata, Uint8* stream, int length)
    {
        auto* self = static_cast<SDLAudioMixer*>(userdata);
        auto* out = reinterpret_cast<float*>(stream);
        int frames = length / int(sizeof(float) * 2);
        std::fill(out, out + frames * 2, 0.0f);
        int64_t now = SteadyNanoseconds();
        std::lock_guard<std::mutex> guard(self->m_lock);
        for (const auto& channel : self->m_channels)
            channel->MixInto(out, frames, now, self->m_latency);
        // Channels playing together can add up to more than full scale.
        for (int i = 0; i < frames * 2; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    SDL_AudioDeviceID m_device { 0 };
    int64_t m_latency { 0 };
    std::mutex m_lock;
    std::vector<std::shared_ptr<AudioChannel>> m_channels;
};

} // namespace

std::unique_ptr<AudioMixer> CreateSDLAudioMixer()
{
    return std::make_unique<SDLAudioMixer>();
}

} // namespace KOLVO
