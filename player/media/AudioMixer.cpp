#include "media/AudioMixer.h"

#include <algorithm>
#include <chrono>

namespace KOLVO {

namespace {

// A mix waiting for its sound gives up after this long on a decoder that hangs.
constexpr auto kSoundWait = std::chrono::seconds(2);

} // namespace

AudioMixer::AudioMixer(std::unique_ptr<AudioDevice> device)
    : m_device(std::move(device))
{
}

AudioMixer::~AudioMixer()
{
    // Before the channels and their lock go: the device may be mixing.
    m_device.reset();
}

void AudioMixer::AddChannel(const std::shared_ptr<AudioChannel>& channel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (std::find(m_channels.begin(), m_channels.end(), channel) == m_channels.end())
        m_channels.push_back(channel);
}

void AudioMixer::RemoveChannel(const std::shared_ptr<AudioChannel>& channel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_channels.erase(std::remove(m_channels.begin(), m_channels.end(), channel), m_channels.end());
}

void AudioMixer::Activate()
{
    // Only the frame thread activates, so the device opens once.
    if (m_tried || !m_device)
        return;
    m_tried = true;
    std::string reason;
    m_open = m_device->Open(*this, reason);
}

bool AudioMixer::HasDevice()
{
    return m_open;
}

void AudioMixer::SetMuted(bool muted)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_muted = muted;
}

bool AudioMixer::IsMuted()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_muted;
}

void AudioMixer::SetPaused(bool paused)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_paused = paused;
}

bool AudioMixer::IsPaused()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_paused;
}

void AudioMixer::SetCapture(std::shared_ptr<AudioCapture> capture, uint32_t now)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_capture = std::move(capture);
    m_frameStart = now;
    m_framesMixed = 0;
}

void AudioMixer::StartFrame(uint32_t now)
{
    MixUntil(now);
}

void AudioMixer::EndFrames(uint32_t now, uint32_t frameMilliseconds)
{
    MixUntil(now + frameMilliseconds);
}

bool AudioMixer::MixUntil(uint32_t until)
{
    std::shared_ptr<AudioCapture> capture;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        capture = m_capture;
    }
    if (!capture)
        return false;
    // A device not yet opened plays nothing so far; one that failed leaves
    // the mix to the frame clock from then on.
    if (m_device && (!m_tried || m_open)) {
        capture->Flush();
        return false;
    }
    // Counted from the start, so that frames of any length add up to the
    // clock's time without drifting.
    uint64_t due = uint64_t(uint32_t(until - m_frameStart)) * kSampleRate / 1000;
    if (due > m_framesMixed) {
        int count = int(due - m_framesMixed);
        m_framesMixed = due;
        m_frameBuffer.resize(size_t(count) * kChannels);
        AudioChannel::MixTime time;
        time.realTime = false;
        MixChannels(m_frameBuffer.data(), count, time);
    }
    capture->Flush();
    return true;
}

void AudioMixer::MixForDevice(float* out, int count, int64_t now, int64_t latency)
{
    m_deviceLatency = latency;
    AudioChannel::MixTime time;
    time.now = now;
    time.latency = latency;
    MixChannels(out, count, time);
}

void AudioMixer::MixChannels(float* out, int count, const AudioChannel::MixTime& time)
{
    const size_t samples = size_t(count) * kChannels;
    std::fill(out, out + samples, 0.0f);
    std::lock_guard<std::mutex> guard(m_lock);
    // A paused output leaves the channels where they are.
    if (!m_paused) {
        if (!time.realTime && m_waitForSound) {
            auto deadline = std::chrono::steady_clock::now() + kSoundWait;
            for (const auto& channel : m_channels)
                if (!channel->WaitForMix(count, deadline))
                    ++m_waitsGivenUp;
        }
        // Muted channels are still mixed, so that the sounds run on.
        for (const auto& channel : m_channels)
            channel->MixInto(out, count, time);
        if (m_muted) {
            std::fill(out, out + samples, 0.0f);
        } else {
            // Sounds are summed; what goes past full scale is cut.
            for (size_t i = 0; i < samples; ++i)
                out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
    }
    if (m_capture)
        m_capture->Write(out, count);
}

} // namespace KOLVO
