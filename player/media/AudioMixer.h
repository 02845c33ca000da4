#pragma once

#include "media/AudioChannel.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KOLVO {

class AudioMixer;

// Where the mix is also written (the player's --audio-out). Shared by the
// mixer and whoever made it.
class AudioCapture {
public:
    virtual ~AudioCapture() = default;
    // On the mixing thread (the device's, or the frame thread's): count
    // frames of the output.
    virtual void Write(const float* frames, int count) = 0;
    // On the frame thread once a frame: a chance to write out what came.
    virtual void Flush() { }
};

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
// playbacks, which add and remove their channels; holds the channels, the
// device and the capture. The device is opened by the first sound that
// plays, so runs and titles without sound never open one. Without a device
// the frame clock drives the mix, a frame's sound at the end of every frame,
// so that a run on a fixed clock captures the same sound every time.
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
    // How long the device takes from a mix to the ear (nanoseconds), as it
    // last said.
    int64_t DeviceLatency() const { return m_deviceLatency; }

    // Mute silences the output and lets the sounds run on; pause holds the
    // output, and the sounds resume where they were.
    void SetMuted(bool muted);
    bool IsMuted();
    void SetPaused(bool paused);
    bool IsPaused();

    // Also sends the output to capture, from the next mixed frame on; on
    // the frame clock the capture starts at now.
    void SetCapture(std::shared_ptr<AudioCapture> capture, uint32_t now);
    // A mix on the frame clock waits for the sound it plays to be decoded
    // (runs on a fixed clock), instead of playing what is there.
    void SetWaitForSound(bool wait) { m_waitForSound = wait; }
    // Mixes that gave up waiting for a decoder that hung, and played what
    // there was.
    uint64_t WaitsGivenUp() const { return m_waitsGivenUp; }

    // The frame thread, as a frame starts (now is its time): without a
    // device, mixes the sound of the time since the frame before (or the
    // capture's start), as the frame before and what came after it left
    // the sounds.
    void StartFrame(uint32_t now);
    // After the last frame: the sound of its time, frameMilliseconds long.
    void EndFrames(uint32_t now, uint32_t frameMilliseconds);

    // The device's thread: count frames for now (steady-clock nanoseconds);
    // latency is how long until they are heard.
    void MixForDevice(float* out, int count, int64_t now, int64_t latency);

private:
    void MixChannels(float* out, int count, const AudioChannel::MixTime& time);
    // Mixes on the frame clock up to a time; false when a device plays.
    bool MixUntil(uint32_t until);

    std::unique_ptr<AudioDevice> m_device;
    bool m_tried { false };
    bool m_open { false };
    bool m_waitForSound { false };
    uint64_t m_waitsGivenUp { 0 };
    std::atomic<int64_t> m_deviceLatency { 0 };

    // The frame clock's mix: when it began and how many frames it made.
    uint32_t m_frameStart { 0 };
    uint64_t m_framesMixed { 0 };
    std::vector<float> m_frameBuffer;

    std::mutex m_lock;
    std::vector<std::shared_ptr<AudioChannel>> m_channels;
    std::shared_ptr<AudioCapture> m_capture;
    bool m_muted { false };
    bool m_paused { false };
};

} // namespace KOLVO
