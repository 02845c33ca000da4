#include "media/AudioChannel.h"

#include <algorithm>
#include <cmath>

namespace KOLVO {

namespace {

// The mixer extrapolates from the last stamp, but not for ever: a frame loop
// that stalls must not let the sound run away from the picture.
constexpr double kMaxExtrapolation = 100000;

} // namespace

void AudioClock::Publish(const Stamp& stamp)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_stamp = stamp;
}

AudioClock::Stamp AudioClock::Read()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stamp;
}

AudioChannel::AudioChannel(std::shared_ptr<AudioClock> clock, int sampleRate)
    : m_clock(std::move(clock))
    , m_sampleRate(sampleRate)
{
}

void AudioChannel::Push(double start, double step, std::vector<float> frames, double keepFrom)
{
    std::lock_guard<std::mutex> guard(m_lock);
    while (!m_blocks.empty() && m_blocks.front().End() < keepFrom)
        m_blocks.pop_front();
    if (frames.size() < 2 || step <= 0)
        return;
    Block block { start, step, std::move(frames) };
    m_end = std::max(m_end, block.End());
    m_blocks.push_back(std::move(block));
}

double AudioChannel::BufferedEnd()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_end;
}

void AudioChannel::Clear(double restartAt)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_blocks.clear();
    m_end = restartAt;
    m_cursor = -1;
}

void AudioChannel::MixInto(float* out, int count, const MixTime& time)
{
    AudioClock::Stamp stamp = m_clock->Read();
    if (!stamp.playing || stamp.rate <= 0)
        return;
    double since = std::clamp(double(time.now - stamp.taken) / 1000.0, 0.0, kMaxExtrapolation);
    double target = stamp.position + (since + double(time.latency) / 1000.0) * stamp.rate;
    double step = 1e6 / m_sampleRate * stamp.rate;

    std::lock_guard<std::mutex> guard(m_lock);
    if (m_cursor < 0 || std::fabs(m_cursor - target) > kTolerance)
        m_cursor = target;
    m_lastOffset = m_cursor - target;
    double t = m_cursor;
    for (int i = 0; i < count; ++i, t += step) {
        while (!m_blocks.empty() && m_blocks.front().End() <= t)
            m_blocks.pop_front();
        if (m_blocks.empty())
            break;
        const Block& block = m_blocks.front();
        if (block.start > t)
            continue;
        size_t index = size_t((t - block.start) / block.step);
        if (index * 2 + 1 >= block.frames.size())
            continue;
        out[i * 2] += block.frames[index * 2] * stamp.gain;
        out[i * 2 + 1] += block.frames[index * 2 + 1] * stamp.gain;
    }
    m_cursor = m_cursor + step * count;
}

double AudioChannel::LastOffset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastOffset;
}

} // namespace KOLVO
