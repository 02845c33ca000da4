#include "media/FFmpegPlayback.h"

#include "media/AudioMixer.h"
#include "media/FFmpegStreamDecoder.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace KOLVO {

namespace {

// Pictures decoded ahead: a fifth of a second at 30 frames a second.
constexpr size_t kQueuedFrames = 6;
// Sound is decoded this far ahead of the picture, and sound that falls
// further behind it than the lag is skipped by seeking.
constexpr double kAudioAhead = 500000;
constexpr double kAudioLag = 250000;
constexpr double kAudioKept = 200000;
// Data that ends this little before the stated duration is not an early end.
constexpr double kEarlyEndTolerance = 100000;
// A waiting frame thread gives up after this long on a decoder that hangs.
constexpr auto kPictureWait = std::chrono::seconds(2);

std::atomic<bool> g_waitForPictures { false };

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePointer = std::unique_ptr<AVFrame, FrameDeleter>;

} // namespace

struct FFmpegPlayback::VideoState {
    size_t segment { 0 };
    size_t firstSegment { 0 };
    bool primed { false };
    bool done { false };
    std::unique_ptr<FFmpegVideoDecoder> decoder;
    size_t decoderEdit { SIZE_MAX };
    FramePointer held { av_frame_alloc() };
    bool haveHeld { false };
    int64_t heldTime { 0 };
    int64_t heldDuration { 0 };
    int64_t lastEnd { 0 };
    double reverseTime { 0 };
};

struct FFmpegPlayback::AudioState {
    size_t edit { 0 };
    std::shared_ptr<AudioChannel> channel;
    std::unique_ptr<FFmpegAudioDecoder> decoder;
    bool primed { false };
    bool done { false };
};

FFmpegPlayback::FFmpegPlayback(std::shared_ptr<AudioMixer> mixer, MaterialOf materialOf)
    : m_mixer(std::move(mixer))
    , m_materialOf(std::move(materialOf))
    , m_clock(std::make_shared<AudioClock>())
{
}

FFmpegPlayback::~FFmpegPlayback()
{
    Clear();
}

void FFmpegPlayback::SetWaitForPictures(bool wait)
{
    g_waitForPictures = wait;
}

bool FFmpegPlayback::WaitsForPictures()
{
    return g_waitForPictures;
}

void FFmpegPlayback::SetPicture(const Picture& picture, FrameSink sink)
{
    m_picture = picture;
    m_sink = std::move(sink);
    Restart();
}

void FFmpegPlayback::SetTimeline(const MediaTimeline& timeline)
{
    m_timeline = timeline;
    m_duration = timeline.Duration();
    m_position = std::clamp(m_position, 0.0, double(m_duration));
    Restart();
}

void FFmpegPlayback::Clear()
{
    StopWorker();
    m_timeline.Clear();
    m_duration = 0;
    m_position = 0;
    m_playing = false;
    m_shownTime = -1;
    m_queue.clear();
    m_spare.clear();
    PublishClock();
}

void FFmpegPlayback::SetPlaying(bool playing)
{
    m_playing = playing && m_duration > 0;
    // The sound device opens with the first sound that plays.
    if (m_playing && m_mixer && HasSound())
        m_mixer->Activate();
    PublishClock();
}

bool FFmpegPlayback::HasSound() const
{
    for (const auto& edit : m_timeline.Edits())
        if (edit.kind == MediaTimeline::Kind::Audio)
            return true;
    return false;
}

void FFmpegPlayback::SetRate(double rate)
{
    bool restart = rate != m_rate;
    m_rate = rate;
    // Sound is resampled for the rate and pictures run in its direction.
    if (restart)
        Restart();
}

void FFmpegPlayback::SetGain(float gain)
{
    m_gain = gain;
    PublishClock();
}

void FFmpegPlayback::SetPosition(double position)
{
    m_position = std::clamp(position, 0.0, double(m_duration));
    Restart();
}

void FFmpegPlayback::PublishClock()
{
    AudioClock::Stamp stamp;
    stamp.position = m_position;
    stamp.rate = m_rate;
    stamp.playing = m_playing;
    stamp.gain = m_gain;
    stamp.taken = SteadyNanoseconds();
    m_clock->Publish(stamp);
}

void FFmpegPlayback::Restart()
{
    PublishClock();
    if (m_timeline.IsEmpty()) {
        StopWorker();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Request& request = m_request;
        ++request.generation;
        request.position = m_position;
        request.rate = m_rate;
        request.edits.assign(m_timeline.Edits().begin(), m_timeline.Edits().end());
        request.materials.clear();
        for (const auto& edit : request.edits)
            request.materials.push_back(m_materialOf(edit));
        request.segments = m_timeline.VisualSegments();
        request.picture = m_picture;
        request.duration = m_duration;
        m_workerPosition = m_position;
        for (auto& frame : m_queue)
            m_spare.push_back(std::move(frame.pixels));
        m_queue.clear();
        m_videoDone = false;
        m_dataEndKnown = false;
    }
    m_shownTime = -1;
    if (!m_worker.joinable())
        StartWorker();
    m_wake.notify_all();
}

void FFmpegPlayback::StartWorker()
{
    m_stop = false;
    m_worker = std::thread([this] { WorkerMain(); });
}

void FFmpegPlayback::StopWorker()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
    std::vector<std::shared_ptr<AudioChannel>> channels;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        channels.swap(m_channels);
        m_request.edits.clear();
        m_request.materials.clear();
    }
    if (m_mixer)
        for (const auto& channel : channels)
            m_mixer->RemoveChannel(channel);
}

void FFmpegPlayback::WorkerMain()
{
    Request request;
    VideoState video;
    std::vector<AudioState> audio;
    uint32_t generation = 0;
    bool idle = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // Any notification wakes it: the frame thread notifies when it
            // takes pictures or moves on, not only on a new request.
            if (idle && !m_stop && m_request.generation == generation)
                m_wake.wait_for(lock, std::chrono::milliseconds(20));
            if (m_stop)
                break;
            bool fresh = m_request.generation != generation;
            if (fresh) {
                request = m_request;
                generation = request.generation;
                video = VideoState();
                video.reverseTime = request.position;
                // Pictures start in the last segment that begins at or before
                // the position.
                for (size_t s = 0; s < request.segments.size(); ++s)
                    if (double(request.segments[s].start) <= request.position)
                        video.segment = video.firstSegment = s;
                // One channel per sound edit, kept across restarts.
                std::vector<AudioState> next;
                for (size_t e = 0; e < request.edits.size(); ++e) {
                    if (request.edits[e].kind != MediaTimeline::Kind::Audio)
                        continue;
                    AudioState state;
                    state.edit = e;
                    for (auto& old : audio)
                        if (old.edit == e)
                            state.channel = old.channel;
                    if (!state.channel && m_mixer) {
                        state.channel = std::make_shared<AudioChannel>(m_clock, m_mixer->SampleRate());
                        m_channels.push_back(state.channel);
                        m_mixer->AddChannel(state.channel);
                    }
                    if (state.channel)
                        state.channel->Clear(request.position);
                    state.done = !state.channel || request.rate <= 0;
                    next.push_back(std::move(state));
                }
                audio = std::move(next);
                bool pictures = request.picture.width > 0 && request.picture.height > 0 && request.picture.format >= 0
                    && !request.segments.empty();
                video.done = !pictures;
                m_videoDone = video.done;
                m_videoGeneration = generation;
            }
            // On a fixed clock a request starts where it was made, however
            // late this thread takes it up, so that every run shows and plays
            // the same frames; on a real clock it starts where the frame
            // thread is by now.
            if (!fresh || !WaitsForPictures())
                request.position = m_workerPosition;
        }
        bool worked = false;
        if (!video.done)
            worked |= request.rate < 0 ? ReverseVideoStep(request, video) : VideoStep(request, video);
        worked |= AudioStep(request, audio);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_request.generation == generation) {
                m_videoDone = video.done;
                // Once every stream has ended, where the data ended is known.
                bool all = video.done && std::all_of(audio.begin(), audio.end(), [](auto& a) { return a.done; });
                bool any = request.picture.format >= 0 && !request.segments.empty();
                double end = any ? double(video.lastEnd) : 0;
                for (auto& a : audio) {
                    if (a.channel) {
                        any = true;
                        end = std::max(end, a.channel->BufferedEnd());
                    }
                }
                m_dataEndKnown = all && any && request.rate > 0;
                m_dataEnd = end;
            }
        }
        m_produced.notify_all();
        idle = !worked;
    }
}

void FFmpegPlayback::Emit(const Request& request, VideoState& state, double time)
{
    FFmpegPictureBuffer pixels;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_spare.empty()) {
            pixels = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    if (!pixels.Allocate(request.picture.width, request.picture.height, request.picture.format))
        return;
    // The decoder's picture was moved into held before this call.
    state.decoder->Convert(state.held.get(), pixels);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_request.generation != request.generation) {
        m_spare.push_back(std::move(pixels));
        return;
    }
    QueuedFrame frame;
    frame.time = time;
    frame.generation = request.generation;
    frame.pixels = std::move(pixels);
    m_queue.push_back(std::move(frame));
}

bool FFmpegPlayback::VideoStep(Request& request, VideoState& state)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_queue.size() >= kQueuedFrames)
            return false;
    }
    if (state.segment >= request.segments.size()) {
        state.done = true;
        return true;
    }
    const MediaTimeline::Segment& segment = request.segments[state.segment];
    const MediaTimeline::Edit& edit = request.edits[segment.edit];
    int64_t sourceEnd = edit.from + std::min(segment.end - edit.at, edit.length);
    auto finishSegment = [&](bool ended) {
        // Pictures held past their data last to the segment's end.
        if (!ended || edit.duration > edit.length)
            state.lastEnd = std::max(state.lastEnd, segment.end);
        ++state.segment;
        state.primed = false;
        state.haveHeld = false;
        if (state.segment >= request.segments.size())
            state.done = true;
        return true;
    };

    if (!state.primed) {
        // The first segment starts at the position (showing its last picture
        // when the position lies past it); later ones at their start.
        double begin = double(segment.start);
        if (state.segment == state.firstSegment)
            begin = std::min(std::max(begin, request.position), double(segment.end - 1));
        int64_t target = std::clamp(edit.from + (int64_t(begin) - edit.at), edit.from, edit.from + edit.length - 1);
        if (state.decoderEdit != segment.edit || !state.decoder) {
            const Material& material = request.materials[segment.edit];
            state.decoder = FFmpegVideoDecoder::Open(material.source, material.name, edit.stream);
            state.decoderEdit = segment.edit;
        }
        state.primed = true;
        if (!state.decoder || !state.decoder->Seek(target))
            return finishSegment(true);
        // The picture showing at the target is the last one starting at or
        // before it (or the first, when none does); the next is kept.
        FramePointer next(av_frame_alloc());
        int64_t time = 0;
        int64_t duration = 0;
        bool found = false;
        while (state.decoder->Next(next.get(), time, duration)) {
            if (found && time > target) {
                state.haveHeld = true;
                break;
            }
            std::swap(state.held, next);
            state.heldTime = time;
            state.heldDuration = duration;
            found = true;
            if (time > target)
                break;
        }
        if (!found)
            return finishSegment(true);
        state.lastEnd = std::max(state.lastEnd, edit.at + (state.heldTime + state.heldDuration - edit.from));
        Emit(request, state, begin);
        if (state.haveHeld) {
            std::swap(state.held, next);
            state.heldTime = time;
            state.heldDuration = duration;
        }
        return true;
    }

    if (!state.haveHeld) {
        if (!state.decoder->Next(state.held.get(), state.heldTime, state.heldDuration))
            return finishSegment(true);
        state.haveHeld = true;
    }
    if (state.heldTime >= sourceEnd)
        return finishSegment(false);
    double time = double(edit.at + (state.heldTime - edit.from));
    state.haveHeld = false;
    if (time < double(segment.start)) {
        av_frame_unref(state.held.get());
        return true;
    }
    state.lastEnd = std::max(state.lastEnd, edit.at + (state.heldTime + state.heldDuration - edit.from));
    // On a real clock a picture whose time has passed is not converted; the
    // frame thread would only throw it away.
    if (!WaitsForPictures()) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (time + double(state.heldDuration) <= m_workerPosition && !m_queue.empty()) {
            av_frame_unref(state.held.get());
            return true;
        }
    }
    Emit(request, state, time);
    av_frame_unref(state.held.get());
    return true;
}

bool FFmpegPlayback::ReverseVideoStep(Request& request, VideoState& state)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_queue.size() >= kQueuedFrames)
            return false;
    }
    double at = state.reverseTime;
    if (at < 0) {
        state.done = true;
        return true;
    }
    // The segment showing at that time; at the very end, the last one.
    const MediaTimeline::Segment* segment = nullptr;
    for (const auto& s : request.segments)
        if (double(s.start) <= at && (at < double(s.end) || s.end == request.segments.back().end))
            segment = &s;
    if (!segment) {
        state.done = true;
        return true;
    }
    const MediaTimeline::Edit& edit = request.edits[segment->edit];
    int64_t target = std::clamp(edit.from + (int64_t(at) - edit.at), edit.from, edit.from + edit.length - 1);
    if (state.decoderEdit != segment->edit || !state.decoder) {
        const Material& material = request.materials[segment->edit];
        state.decoder = FFmpegVideoDecoder::Open(material.source, material.name, edit.stream);
        state.decoderEdit = segment->edit;
    }
    if (!state.decoder || !state.decoder->Seek(target)) {
        state.done = true;
        return true;
    }
    FramePointer next(av_frame_alloc());
    int64_t time = 0;
    int64_t duration = 0;
    bool found = false;
    while (state.decoder->Next(next.get(), time, duration)) {
        if (found && time > target)
            break;
        av_frame_unref(state.held.get());
        av_frame_move_ref(state.held.get(), next.get());
        state.heldTime = time;
        found = true;
        if (time > target)
            break;
    }
    if (!found) {
        state.done = true;
        return true;
    }
    double shown = std::max(double(segment->start), double(edit.at + (state.heldTime - edit.from)));
    Emit(request, state, shown);
    av_frame_unref(state.held.get());
    state.reverseTime = shown - 1;
    return true;
}

bool FFmpegPlayback::AudioStep(Request& request, std::vector<AudioState>& states)
{
    bool worked = false;
    double position = request.position;
    for (AudioState& state : states) {
        if (state.done)
            continue;
        const MediaTimeline::Edit& edit = request.edits[state.edit];
        double end = double(edit.at + edit.length);
        if (double(edit.at) > position + kAudioAhead)
            continue;
        double buffered = state.channel->BufferedEnd();
        bool behind = buffered < position - kAudioLag;
        if (state.primed && !behind && buffered >= std::min(position + kAudioAhead, end))
            continue;
        if (!state.primed || behind) {
            if (!state.decoder) {
                const Material& material = request.materials[state.edit];
                int rate = int(std::lround(m_mixer->SampleRate() / request.rate));
                state.decoder = FFmpegAudioDecoder::Open(material.source, material.name, edit.stream, rate);
                if (!state.decoder) {
                    state.done = true;
                    continue;
                }
            }
            double start = std::max(position, double(edit.at));
            int64_t source = edit.from + int64_t(start - double(edit.at));
            state.primed = true;
            if (start >= end || !state.decoder->Seek(source)) {
                state.done = true;
                continue;
            }
            state.channel->Clear(start);
        }
        std::vector<float> samples;
        int64_t time = 0;
        if (!state.decoder->Next(samples, time)) {
            state.done = true;
            worked = true;
            continue;
        }
        worked = true;
        double step = 1e6 / double(state.decoder->OutputRate());
        double start = double(edit.at + (time - edit.from));
        // Only the part of the block inside the edit plays.
        size_t frames = samples.size() / 2;
        size_t skip = start < double(edit.at) ? size_t(std::ceil((double(edit.at) - start) / step)) : 0;
        if (skip >= frames)
            continue;
        size_t keep = frames - skip;
        double first = start + double(skip) * step;
        if (first >= end) {
            state.done = true;
            continue;
        }
        keep = std::min(keep, size_t(std::ceil((end - first) / step)));
        std::vector<float> part(
            samples.begin() + std::ptrdiff_t(skip * 2), samples.begin() + std::ptrdiff_t((skip + keep) * 2));
        state.channel->Push(first, step, std::move(part), position - kAudioKept);
    }
    return worked;
}

bool FFmpegPlayback::PictureReady(double position)
{
    if (m_videoDone && m_videoGeneration == m_request.generation)
        return true;
    if (m_rate < 0) {
        for (const auto& frame : m_queue)
            if (frame.time <= position)
                return true;
        return false;
    }
    return !m_queue.empty() && m_queue.back().time > position;
}

void FFmpegPlayback::Present()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_workerPosition = m_position;
    if (m_request.picture.format < 0 || !m_sink) {
        lock.unlock();
        m_wake.notify_all();
        return;
    }
    auto dropBefore = [&] {
        // Keeps the picture for the position at the front of the queue.
        if (m_rate < 0) {
            while (m_queue.size() > 1 && m_queue.front().time > m_position) {
                m_spare.push_back(std::move(m_queue.front().pixels));
                m_queue.pop_front();
            }
        } else {
            while (m_queue.size() > 1 && m_queue[1].time <= m_position) {
                m_spare.push_back(std::move(m_queue.front().pixels));
                m_queue.pop_front();
            }
        }
    };
    dropBefore();
    if (WaitsForPictures()) {
        auto deadline = std::chrono::steady_clock::now() + kPictureWait;
        while (!PictureReady(m_position)) {
            m_wake.notify_all();
            if (m_produced.wait_until(lock, deadline) == std::cv_status::timeout)
                break;
            dropBefore();
        }
    }
    m_wake.notify_all();
    if (m_queue.empty())
        return;
    QueuedFrame& frame = m_queue.front();
    bool due = frame.time <= m_position;
    if (!due || frame.shown)
        return;
    frame.shown = true;
    m_shownTime = frame.time;
    ++m_framesDrawn;
    int pitch = frame.pixels.Pitch();
    // The queue's front stays while the frame thread draws it: the worker
    // only appends.
    const uint8_t* pixels = frame.pixels.Pixels();
    lock.unlock();
    m_sink(pixels, pitch);
}

void FFmpegPlayback::Advance(uint32_t milliseconds)
{
    if (m_timeline.IsEmpty())
        return;
    if (m_playing) {
        double duration = double(m_duration);
        m_position += double(milliseconds) * 1000.0 * m_rate;
        bool early = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // A stream that stops early ends playback as its end would.
            early
                = m_rate > 0 && m_dataEndKnown && m_position >= m_dataEnd && m_dataEnd + kEarlyEndTolerance < duration;
        }
        if (m_rate > 0 && (m_position >= duration || early)) {
            if (m_looping && duration > 0) {
                m_position = early ? 0 : std::fmod(m_position - duration, duration);
                Restart();
            } else {
                m_position = duration;
                m_playing = false;
            }
        } else if (m_rate < 0 && m_position <= 0) {
            if (m_looping && duration > 0) {
                m_position = duration + std::fmod(m_position, duration);
                Restart();
            } else {
                m_position = 0;
                m_playing = false;
            }
        }
        PublishClock();
    }
    Present();
}

std::vector<double> FFmpegPlayback::AudioOffsets()
{
    std::vector<double> offsets;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& channel : m_channels)
        offsets.push_back(channel->LastOffset());
    return offsets;
}

} // namespace KOLVO
