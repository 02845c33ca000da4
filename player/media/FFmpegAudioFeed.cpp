#include "media/FFmpegAudioFeed.h"

#include "media/FFmpegStreamDecoder.h"

#include <algorithm>
#include <cmath>

namespace KOLVO {

namespace {

// Sound is decoded this far ahead of the picture, and sound that falls
// further behind it than the lag is skipped by seeking.
constexpr double kAudioAhead = 500000;
constexpr double kAudioLag = 250000;
constexpr double kAudioKept = 200000;

} // namespace

struct FFmpegAudioFeed::Lane {
    size_t edit { 0 };
    std::shared_ptr<AudioChannel> channel;
    std::unique_ptr<FFmpegAudioDecoder> decoder;
    // Laps of the time line before this one.
    int64_t lap { 0 };
    bool primed { false };
    bool ended { false };
    bool failed { false };
    // After a seamless lap's seek the first block begins with the end of
    // the lap before, which the resampler held: this many microseconds.
    bool continuing { false };
    int64_t held { 0 };
    // Just past the last block decoded, before it was cut to its edit.
    double next { 0 };
};

FFmpegAudioFeed::FFmpegAudioFeed() = default;
FFmpegAudioFeed::~FFmpegAudioFeed() = default;

void FFmpegAudioFeed::Start(const Setup& setup)
{
    m_setup = setup;
    m_lanes.clear();
    for (size_t e = 0; e < setup.edits->size(); ++e) {
        const auto& channel = (*setup.channels)[e];
        if ((*setup.edits)[e].kind != MediaTimeline::Kind::Audio || !channel)
            continue;
        Lane lane;
        lane.edit = e;
        lane.channel = channel;
        // Sounds do not play backwards.
        lane.ended = setup.rate <= 0;
        m_lanes.push_back(std::move(lane));
    }
}

bool FFmpegAudioFeed::Step(double position)
{
    bool worked = false;
    for (Lane& lane : m_lanes)
        if (!lane.ended && !lane.failed)
            worked |= StepLane(lane, position);
    return worked;
}

bool FFmpegAudioFeed::Ended() const
{
    return std::all_of(m_lanes.begin(), m_lanes.end(), [](const Lane& lane) { return lane.ended || lane.failed; });
}

double FFmpegAudioFeed::End() const
{
    double end = 0;
    for (const Lane& lane : m_lanes)
        end = std::max(end, lane.channel->BufferedEnd());
    return end;
}

bool FFmpegAudioFeed::StepLane(Lane& lane, double position)
{
    const MediaTimeline::Edit& edit = (*m_setup.edits)[lane.edit];
    double at = double(lane.lap) * double(m_setup.duration) + double(edit.at);
    double end = at + double(edit.length);
    if (at > position + kAudioAhead) {
        // Silence until then; a seamless lap settled its start already.
        if (!lane.continuing)
            lane.channel->Settle(m_setup.generation, at);
        return false;
    }
    double buffered = lane.channel->BufferedEnd();
    bool behind = lane.primed && buffered < position - kAudioLag;
    if (lane.primed && !behind && !lane.continuing && buffered >= end) {
        // The edit's sound is all there; what the file holds beyond it
        // does not play.
        EndLap(lane, position);
        return true;
    }
    if (lane.primed && !behind && buffered >= position + kAudioAhead)
        return false;
    if ((!lane.primed || behind) && !Prime(lane, position, at, end))
        return true;

    std::vector<float> samples;
    int64_t time = 0;
    if (!lane.decoder->Next(samples, time)) {
        EndLap(lane, position);
        return true;
    }
    size_t start = 0;
    double step = 1e6 / double(lane.decoder->OutputRate());
    if (lane.continuing) {
        lane.continuing = false;
        size_t tail = std::min(samples.size() / 2, size_t(std::llround(double(lane.held) / step)));
        Deliver(lane, samples, 0, tail, at - double(tail) * step, -INFINITY, at, position);
        start = tail;
        time += lane.held;
    }
    double first = at + double(time - edit.from);
    Deliver(lane, samples, start, samples.size() / 2, first, at, end, position);
    lane.next = first + double(samples.size() / 2 - start) * step;
    return true;
}

bool FFmpegAudioFeed::Prime(Lane& lane, double position, double at, double end)
{
    const MediaTimeline::Edit& edit = (*m_setup.edits)[lane.edit];
    bool behind = lane.primed;
    if (!lane.decoder) {
        const FFmpegPlayback::Material& material = (*m_setup.materials)[lane.edit];
        int rate = int(std::lround(m_setup.outputRate / m_setup.rate));
        lane.decoder = FFmpegAudioDecoder::Open(material.source, material.name, edit.stream, rate);
        if (!lane.decoder) {
            lane.failed = true;
            lane.channel->Settle(m_setup.generation, INFINITY);
            return false;
        }
    }
    double start = std::max(position, at);
    if (start >= end) {
        // The position is past this lap's sound.
        EndLap(lane, position);
        return false;
    }
    if (!lane.decoder->Seek(edit.from + int64_t(start - at))) {
        lane.failed = true;
        lane.channel->Settle(m_setup.generation, INFINITY);
        return false;
    }
    lane.primed = true;
    lane.continuing = false;
    // Sound that fell behind is dropped; a later lap's sound follows the
    // lap before it, which is still playing.
    if (behind)
        lane.channel->Restart(m_setup.generation, start);
    else
        lane.channel->Settle(m_setup.generation, start);
    return true;
}

void FFmpegAudioFeed::EndLap(Lane& lane, double position)
{
    const MediaTimeline::Edit& edit = (*m_setup.edits)[lane.edit];
    double duration = double(m_setup.duration);
    bool loops = m_setup.looping && duration > 0;
    // A sound that fills the whole loop runs on into its next lap through
    // the same resampler, as one unbroken sound.
    bool seamless = loops && edit.at == 0 && edit.length >= m_setup.duration;
    double at = double(lane.lap) * duration + double(edit.at);
    if (!seamless && lane.decoder && lane.primed) {
        std::vector<float> tail;
        lane.decoder->Drain(tail);
        Deliver(lane, tail, 0, tail.size() / 2, lane.next, at, at + double(edit.length), position);
    }
    if (!loops) {
        lane.ended = true;
        lane.channel->Settle(m_setup.generation, INFINITY);
        return;
    }
    ++lane.lap;
    lane.primed = false;
    double next = double(lane.lap) * duration + double(edit.at);
    if (seamless && lane.decoder && lane.decoder->Seek(edit.from)) {
        lane.primed = true;
        lane.continuing = true;
        lane.held = lane.decoder->HeldMicroseconds();
        next -= double(lane.held) + 1e6 / double(lane.decoder->OutputRate());
    }
    lane.channel->Settle(m_setup.generation, next);
}

void FFmpegAudioFeed::Deliver(Lane& lane, std::vector<float>& samples, size_t from, size_t to, double first,
    double lower, double upper, double position)
{
    if (to <= from)
        return;
    double step = 1e6 / double(lane.decoder->OutputRate());
    // Only the part inside the edit plays.
    size_t skip = first < lower ? size_t(std::ceil((lower - first) / step)) : 0;
    if (from + skip >= to)
        return;
    double begin = first + double(skip) * step;
    if (begin >= upper)
        return;
    size_t keep = std::min(to - from - skip, size_t(std::ceil((upper - begin) / step)));
    auto base = samples.begin() + std::ptrdiff_t((from + skip) * 2);
    std::vector<float> part(base, base + std::ptrdiff_t(keep * 2));
    lane.channel->Push(m_setup.generation, begin, step, std::move(part), position - kAudioKept);
}

} // namespace KOLVO
