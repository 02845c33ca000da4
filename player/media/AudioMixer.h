#pragma once

#include "media/AudioChannel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KOLVO {

class AudioMixer;

// The sound device the mix plays on. Owned by its mixer.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts calling mixer.MixForDevice from the device's own thread. False,
    // with the reason, when no device opens.
    virtual bool Open(AudioMixer& mixer, std::string& reason) = 0;
};

// Sums every channel into the output of the process: interleaved stereo
// floats at kSampleRate. Owned by the media service and shared with the
// playbacks, which add and remove their channels; holds the channels and the
// device. The device is opened by the first sound that plays, so runs and
// titles without sound never open one.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Without a device nothing is played (headless and fixed-clock runs).
    explicit AudioMixer(std::unique_ptr<AudioDevice> device);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return kSampleRate; }
    void AddChannel(const std::shared_ptr<AudioChannel>& channel);
    void RemoveChannel(const std::shared_ptr<AudioChannel>& channel);

    // A sound starts to play: the first call opens the device.
    void Activate();
    // True while a device plays the mix.
    bool HasDevice();

    // Mute silences the output and lets the sounds run on; pause holds the
    // output, and the sounds resume where they were.
    void SetMuted(bool muted);
    bool IsMuted();
    void SetPaused(bool paused);
    bool IsPaused();

    // The device's thread: count frames for the present moment; latency is
    // how long until they are heard (nanoseconds).
    void MixForDevice(float* out, int count, int64_t latency);

private:
    void MixChannels(float* out, int count, const AudioChannel::MixTime& time);

    std::unique_ptr<AudioDevice> m_device;
    bool m_tried { false };
    bool m_open { false };

    std::mutex m_lock;
    std::vector<std::shared_ptr<AudioChannel>> m_channels;
    bool m_muted { false };
    bool m_paused { false };
};

} // namespace KOLVO
