#include "media/AudioMixer.h"

#include <algorithm>
#include <chrono>

namespace KOLVO {

namespace {

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

void AudioMixer::MixForDevice(float* out, int count, int64_t latency)
{
    MixChannels(out, count, { SteadyNanoseconds(), latency });
}

void AudioMixer::MixChannels(float* out, int count, const AudioChannel::MixTime& time)
{
    std::fill(out, out + size_t(count) * kChannels, 0.0f);
    std::lock_guard<std::mutex> guard(m_lock);
    // A paused output leaves the channels where they are.
    if (m_paused)
        return;
    for (const auto& channel : m_channels)
        channel->MixInto(out, count, time);
    if (m_muted) {
        std::fill(out, out + size_t(count) * kChannels, 0.0f);
        return;
    }
    // Sounds are summed; what goes past full scale is cut.
    for (size_t i = 0; i < size_t(count) * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace KOLVO
