#include "media/FFmpegPlayback.h"

#include "core/Clock.h"
#include "media/AudioMixer.h"
#include "media/FFmpegAudioFeed.h"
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
// Data that ends this little before the stated duration is not an early end.
constexpr double kEarlyEndTolerance = 100000;
// A waiting frame thread gives up after this long on a decoder that hangs.
constexpr auto kPictureWait = std::chrono::seconds(2);
// A picture waits no longer than this for its sound to be heard (a device
// that stalls, a mixer held by the player's pause).
constexpr int64_t kSoundStartWait = 300000000;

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
    // Where the present lap began, when the time line loops.
    int64_t lapStart { 0 };
};

FFmpegPlayback::FFmpegPlayback(std::shared_ptr<AudioMixer> mixer, MaterialOf materialOf)
    : m_mixer(std::move(mixer))
    , m_materialOf(std::move(materialOf))
    , m_clock(std::make_shared<AudioClock>())
    , m_lastMove(TimeGetTime())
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
    MoveClock(TimeGetTime());
    m_timeline = timeline;
    m_duration = timeline.Duration();
    m_position = std::clamp(m_position, 0.0, double(m_duration));
    Restart();
}

void FFmpegPlayback::Clear()
{
    StopWorker();
    RemoveChannels();
    m_timeline.Clear();
    m_duration = 0;
    m_position = 0;
    m_lapStart = 0;
    m_playing = false;
    m_shownTime = -1;
    m_queue.clear();
    m_spare.clear();
    PublishClock();
}

void FFmpegPlayback::SetPlaying(bool playing)
{
    // A pause stops the position where the clock is now; a start counts
    // from now.
    MoveClock(TimeGetTime());
    bool starting = !m_playing && playing && m_duration > 0;
    m_playing = playing && m_duration > 0;
    if (!m_playing)
        m_waiting = false;
    if (starting)
        BeginStart();
    PublishClock();
}

void FFmpegPlayback::BeginStart()
{
    if (!m_mixer || !HasSound())
        return;
    // The sound device opens with the first sound that plays.
    m_mixer->Activate();
    if (!m_mixer->HasDevice())
        return;
    ++m_start;
    m_waiting = true;
    m_waitBegan = SteadyNanoseconds();
}

void FFmpegPlayback::WaitForSound()
{
    int64_t now = SteadyNanoseconds();
    int64_t heard = 0;
    if (m_clock->HeardAt(m_start, heard)) {
        // Held until the first sound is heard, then counted from then.
        if (now < heard)
            return;
        m_position += double(now - heard) / 1000.0 * m_rate;
        m_waiting = false;
    } else if (now - m_waitBegan > kSoundStartWait) {
        m_waiting = false;
    }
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
    MoveClock(TimeGetTime());
    bool restart = rate != m_rate;
    m_rate = rate;
    // Sound is resampled for the rate and pictures run in its direction.
    if (restart)
        Restart();
}

void FFmpegPlayback::SetLooping(bool looping)
{
    if (looping == m_looping)
        return;
    MoveClock(TimeGetTime());
    m_looping = looping;
    // The worker decodes the next lap ahead of the seam only when it knows.
    if (!m_timeline.IsEmpty())
        Restart();
}

void FFmpegPlayback::SetGain(float gain)
{
    m_gain = gain;
    PublishClock();
}

void FFmpegPlayback::SetPosition(double position)
{
    MoveClock(TimeGetTime());
    m_position = std::clamp(position, 0.0, double(m_duration));
    Restart();
}

void FFmpegPlayback::SetHeld(bool held)
{
    if (held == m_held)
        return;
    // The time up to the hold is played; the time the hold lasts is not.
    MoveClock(TimeGetTime());
    m_held = held;
    // Let go, the sound starts again as any start does.
    m_waiting = false;
    if (!held && m_playing)
        BeginStart();
    PublishClock();
}

void FFmpegPlayback::PublishClock()
{
    AudioClock::Stamp stamp;
    stamp.position = LapTime();
    stamp.rate = m_rate;
    stamp.playing = m_playing && !m_held;
    stamp.gain = m_gain;
    stamp.taken = SteadyNanoseconds();
    stamp.start = m_start;
    stamp.waiting = m_waiting;
    m_clock->Publish(stamp);
}

void FFmpegPlayback::Restart()
{
    // A new request starts at the position, on the first lap, and its sound
    // starts afresh.
    m_lapStart = 0;
    if (m_playing)
        BeginStart();
    PublishClock();
    if (m_timeline.IsEmpty()) {
        StopWorker();
        RemoveChannels();
        return;
    }
    // Only this thread changes the request, so its generation is read here
    // without the lock.
    uint32_t generation = m_request.generation + 1;
    ResetChannels(generation);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Request& request = m_request;
        request.generation = generation;
        request.channels = m_channels;
        request.position = m_position;
        request.rate = m_rate;
        request.looping = m_looping;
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

void FFmpegPlayback::ResetChannels(uint32_t generation)
{
    // One channel per sound edit, kept across requests; made here rather
    // than by the worker, so that the mixer has them from this frame on.
    const auto& edits = m_timeline.Edits();
    std::vector<std::shared_ptr<AudioChannel>> channels(edits.size());
    for (size_t e = 0; e < edits.size(); ++e) {
        if (edits[e].kind != MediaTimeline::Kind::Audio || !m_mixer)
            continue;
        if (e < m_channels.size() && m_channels[e]) {
            channels[e] = std::move(m_channels[e]);
        } else {
            channels[e] = std::make_shared<AudioChannel>(m_clock, m_mixer->SampleRate());
            m_mixer->AddChannel(channels[e]);
        }
        channels[e]->Reset(generation, m_position);
    }
    RemoveChannels();
    m_channels = std::move(channels);
}

void FFmpegPlayback::RemoveChannels()
{
    if (m_mixer)
        for (const auto& channel : m_channels)
            if (channel)
                m_mixer->RemoveChannel(channel);
    m_channels.clear();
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
    std::lock_guard<std::mutex> guard(m_lock);
    m_request.edits.clear();
    m_request.materials.clear();
    m_request.channels.clear();
}

void FFmpegPlayback::WorkerMain()
{
    Request request;
    VideoState video;
    FFmpegAudioFeed audio;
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
                FFmpegAudioFeed::Setup setup;
                setup.generation = generation;
                setup.rate = request.rate;
                setup.duration = request.duration;
                setup.looping = request.looping;
                setup.outputRate = m_mixer ? m_mixer->SampleRate() : 0;
                setup.edits = &request.edits;
                setup.materials = &request.materials;
                setup.channels = &request.channels;
                audio.Start(setup);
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
        worked |= audio.Step(request.position);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_request.generation == generation) {
                m_videoDone = video.done;
                // Once every stream has ended, where the data ended is known.
                bool pictures = request.picture.format >= 0 && !request.segments.empty();
                bool sound = std::any_of(request.channels.begin(), request.channels.end(),
                    [](const auto& channel) { return bool(channel); });
                m_dataEndKnown = video.done && audio.Ended() && (pictures || sound) && request.rate > 0;
                m_dataEnd = std::max(pictures ? double(video.lastEnd) : 0.0, audio.End());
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
    const Picture& picture = request.picture;
    int memoryWidth = std::max(picture.width, picture.memoryWidth);
    int memoryHeight = std::max(picture.height, picture.memoryHeight);
    if (!pixels.Allocate(memoryWidth, memoryHeight, picture.format))
        return;
    // The decoder's picture was moved into held before this call.
    state.decoder->Convert(state.held.get(), pixels.Pixels(), pixels.Pitch(), pixels.Capacity(), picture.width,
        picture.height, picture.format);
    if (memoryWidth > picture.width || memoryHeight > picture.height)
        pixels.ClearOutside(picture.width, picture.height);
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
    if (state.segment >= request.segments.size())
        return EndOfSegments(request, state);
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
            return EndOfSegments(request, state);
        return true;
    };

    if (!state.primed) {
        // The first segment starts at the position (showing its last picture
        // when the position lies past it); later ones at their start.
        double begin = double(segment.start);
        if (state.segment == state.firstSegment)
            begin = std::min(std::max(begin, request.position - double(state.lapStart)), double(segment.end - 1));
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
        state.lastEnd
            = std::max(state.lastEnd, state.lapStart + edit.at + (state.heldTime + state.heldDuration - edit.from));
        Emit(request, state, double(state.lapStart) + begin);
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
    state.lastEnd
        = std::max(state.lastEnd, state.lapStart + edit.at + (state.heldTime + state.heldDuration - edit.from));
    time += double(state.lapStart);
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

bool FFmpegPlayback::EndOfSegments(const Request& request, VideoState& state)
{
    if (!request.looping || request.duration <= 0) {
        state.done = true;
        return true;
    }
    // A looping time line's pictures go on into its next lap.
    state.lapStart += request.duration;
    state.segment = 0;
    state.firstSegment = SIZE_MAX;
    state.primed = false;
    state.haveHeld = false;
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
    const double now = LapTime();
    std::unique_lock<std::mutex> lock(m_lock);
    m_workerPosition = now;
    if (m_request.picture.format < 0 || !m_sink) {
        lock.unlock();
        m_wake.notify_all();
        return;
    }
    auto dropBefore = [&] {
        // Keeps the picture for the position at the front of the queue.
        if (m_rate < 0) {
            while (m_queue.size() > 1 && m_queue.front().time > now) {
                m_spare.push_back(std::move(m_queue.front().pixels));
                m_queue.pop_front();
            }
        } else {
            while (m_queue.size() > 1 && m_queue[1].time <= now) {
                m_spare.push_back(std::move(m_queue.front().pixels));
                m_queue.pop_front();
            }
        }
    };
    dropBefore();
    if (WaitsForPictures()) {
        auto deadline = std::chrono::steady_clock::now() + kPictureWait;
        while (!PictureReady(now)) {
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
    bool due = frame.time <= now;
    if (!due || frame.shown)
        return;
    frame.shown = true;
    m_shownTime = frame.time - m_lapStart;
    ++m_framesDrawn;
    // The queue's front stays while the frame thread draws it: the worker
    // only appends. The memory the sink gives back in exchange goes to the
    // spare buffers with the frame.
    FFmpegPictureBuffer& pixels = frame.pixels;
    lock.unlock();
    m_sink(pixels);
}

bool FFmpegPlayback::IsQuiet()
{
    if (m_timeline.IsEmpty())
        return true;
    if (m_playing)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_request.picture.format < 0 || !m_sink)
        return true;
    if (m_queue.empty())
        return m_videoDone && m_videoGeneration == m_request.generation;
    const double now = LapTime();
    // A picture to show, or one the next advance would drop for a later one.
    if (!m_queue.front().shown && m_queue.front().time <= now)
        return false;
    if (m_rate < 0)
        return !(m_queue.size() > 1 && m_queue.front().time > now);
    return !(m_queue.size() > 1 && m_queue[1].time <= now);
}

void FFmpegPlayback::MoveClock(uint32_t now)
{
    uint32_t elapsed = now - m_lastMove;
    m_lastMove = now;
    if (!m_playing || m_held || m_timeline.IsEmpty())
        return;
    double duration = double(m_duration);
    if (m_waiting) {
        WaitForSound();
        if (m_waiting)
            return;
    } else {
        m_position += double(elapsed) * 1000.0 * m_rate;
    }
    bool early = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A stream that stops early ends playback as its end would.
        early = m_rate > 0 && m_dataEndKnown && LapTime() >= m_dataEnd && m_dataEnd + kEarlyEndTolerance < duration;
    }
    if (m_rate > 0 && (m_position >= duration || early)) {
        if (m_looping && duration > 0 && early) {
            m_position = 0;
            Restart();
        } else if (m_looping && duration > 0) {
            // The worker has decoded on into the next lap.
            while (m_position >= duration) {
                m_position -= duration;
                m_lapStart += duration;
            }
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

void FFmpegPlayback::Advance(uint32_t now)
{
    if (m_timeline.IsEmpty())
        return;
    MoveClock(now);
    Present();
}

std::vector<double> FFmpegPlayback::AudioOffsets()
{
    std::vector<double> offsets;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& channel : m_channels)
        if (channel)
            offsets.push_back(channel->LastOffset());
    return offsets;
}

} // namespace KOLVO
