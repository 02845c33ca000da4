#include "media/AudioChannel.h"

#include <algorithm>
#include <cmath>

namespace KOLVO {

namespace {

// Between stamps the sound runs on with the steady clock, as a device keeps
// playing through a slow frame; a frame loop stalled for longer than this
// holds the sound instead of playing on past the picture.
constexpr double kMaxExtrapolation = 1000000;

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

void AudioClock::Heard(uint32_t start, int64_t at)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_heardStart != start) {
        m_heardStart = start;
        m_heardAt = at;
    }
}

bool AudioClock::HeardAt(uint32_t start, int64_t& at)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_heardStart != start)
        return false;
    at = m_heardAt;
    return true;
}

AudioChannel::AudioChannel(std::shared_ptr<AudioClock> clock, int sampleRate)
    : m_clock(std::move(clock))
    , m_sampleRate(sampleRate)
{
}

void AudioChannel::Reset(uint32_t generation, double restartAt)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_generation = generation;
        m_blocks.clear();
        m_read = 0;
        m_end = m_settled = restartAt;
        m_cursor = -1;
    }
    m_changed.notify_all();
}

void AudioChannel::Push(uint32_t generation, double start, double step, std::vector<float> frames, double keepFrom)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (generation != m_generation)
            return;
        while (!m_blocks.empty() && m_blocks.front().End() < keepFrom) {
            m_blocks.pop_front();
            m_read = 0;
        }
        if (frames.size() < 2 || step <= 0)
            return;
        Block block { start, step, std::move(frames) };
        m_end = std::max(m_end, block.End());
        m_settled = std::max(m_settled, m_end);
        m_blocks.push_back(std::move(block));
    }
    m_changed.notify_all();
}

void AudioChannel::Restart(uint32_t generation, double at)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (generation != m_generation)
        return;
    m_blocks.clear();
    m_read = 0;
    m_end = m_settled = at;
}

void AudioChannel::Settle(uint32_t generation, double until)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (generation != m_generation)
            return;
        m_settled = std::max(m_settled, until);
    }
    m_changed.notify_all();
}

double AudioChannel::BufferedEnd()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_end;
}

double AudioChannel::TargetOf(const AudioClock::Stamp& stamp, const MixTime& time) const
{
    if (!time.realTime)
        return stamp.position;
    // The picture waits for the sound, which began when this start did.
    if (stamp.waiting)
        return stamp.position + double(time.now + time.latency - m_heardAt) / 1000.0 * stamp.rate;
    double since = std::max(0.0, double(time.now - stamp.taken) / 1000.0);
    if (since > kMaxExtrapolation)
        return NAN;
    return stamp.position + (since + double(time.latency) / 1000.0) * stamp.rate;
}

bool AudioChannel::BeginStart(const AudioClock::Stamp& stamp, const MixTime& time)
{
    if (stamp.start == m_start)
        return true;
    // Sound that is not decoded yet would be skipped; the picture waits.
    if (m_settled <= stamp.position)
        return false;
    m_start = stamp.start;
    m_heardAt = time.now + time.latency;
    m_cursor = stamp.position;
    m_read = 0;
    m_clock->Heard(stamp.start, m_heardAt);
    return true;
}

double AudioChannel::StartOf(double target) const
{
    if (m_cursor < 0 || std::fabs(m_cursor - target) > kTolerance)
        return target;
    return m_cursor;
}

bool AudioChannel::WaitForMix(int count, std::chrono::steady_clock::time_point deadline)
{
    AudioClock::Stamp stamp = m_clock->Read();
    if (!stamp.playing || stamp.rate <= 0)
        return true;
    std::unique_lock<std::mutex> lock(m_lock);
    double until = StartOf(stamp.position) + double(count) * 1e6 / m_sampleRate * stamp.rate;
    return m_changed.wait_until(lock, deadline, [&] { return m_settled >= until; });
}

void AudioChannel::MixInto(float* out, int count, const MixTime& time)
{
    AudioClock::Stamp stamp = m_clock->Read();
    if (!stamp.playing || stamp.rate <= 0)
        return;
    const double step = 1e6 / m_sampleRate * stamp.rate;

    std::lock_guard<std::mutex> guard(m_lock);
    // On a device a start plays from its first frame, however late the
    // device comes to it.
    if (time.realTime && !BeginStart(stamp, time))
        return;
    double target = TargetOf(stamp, time);
    if (std::isnan(target))
        return;
    double start = StartOf(target);
    // A jump may go back within the front block; reading finds its frame again.
    if (start != m_cursor)
        m_read = 0;
    m_lastOffset = start - target;
    m_cursor = start + step * count;
    for (int i = 0; i < count; ++i) {
        double t = start + step * i;
        // Frames follow each other within a block whatever their clock says;
        // only a block's first frame waits for its time, and frames the
        // picture has left behind are passed over.
        while (!m_blocks.empty()) {
            const Block& block = m_blocks.front();
            if (m_read >= block.Count()) {
                m_blocks.pop_front();
                m_read = 0;
                continue;
            }
            double at = block.start + block.step * double(m_read);
            if (at >= t - block.step / 2)
                break;
            m_read += size_t(std::max(1.0, std::ceil((t - at) / block.step - 0.5)));
        }
        if (m_blocks.empty())
            break;
        const Block& block = m_blocks.front();
        if (m_read == 0 && block.start > t + block.step / 2)
            continue;
        out[i * 2] += block.frames[m_read * 2] * stamp.gain;
        out[i * 2 + 1] += block.frames[m_read * 2 + 1] * stamp.gain;
        ++m_read;
    }
}

double AudioChannel::LastOffset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastOffset;
}

} // namespace KOLVO
