#pragma once

#include "media/AudioChannel.h"
#include "media/FFmpegPictureBuffer.h"
#include "media/MediaSource.h"
#include "media/MediaTimeline.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KOLVO {

class AudioMixer;

// Plays a time line: the transport and clock on the frame thread, and one
// worker thread that demuxes and decodes ahead into a short queue of
// converted pictures and into the mixer's channels, one for each sound
// edit. Owned by the sound or movie player it serves; the media service
// advances it once per frame while it lives. The player keeps the sources of
// the time line referenced. The position follows the millisecond clock from
// the moment of every change, whenever in the frame it comes; on a sound
// device a start waits for its sound to be heard, as the sound drove a
// movie's clock in the original, so sound and picture start together and
// no sound loses its beginning to the device's latency.
class FFmpegPlayback {
public:
    // The picture to show, valid during the call only; the sink may take its
    // memory in exchange for memory of the same size and format (a bitmap's).
    using FrameSink = std::function<void(FFmpegPictureBuffer& picture)>;

    struct Picture {
        int width { 0 };
        int height { 0 };
        // An AVPixelFormat; negative for none.
        int format { -1 };
        // The size of the memory each picture comes in, when it is larger:
        // the picture lies at its top left, and the rest is 0.
        int memoryWidth { 0 };
        int memoryHeight { 0 };
    };

    // What the worker needs of an edit's source.
    struct Material {
        MediaSource* source { nullptr };
        std::string name;
    };
    using MaterialOf = std::function<Material(const MediaTimeline::Edit&)>;

    FFmpegPlayback(std::shared_ptr<AudioMixer> mixer, MaterialOf materialOf);
    ~FFmpegPlayback();
    FFmpegPlayback(const FFmpegPlayback&) = delete;
    FFmpegPlayback& operator=(const FFmpegPlayback&) = delete;

    // The pictures are decoded at this size and drawn through the sink; a
    // playback without a picture plays its sound only.
    void SetPicture(const Picture& picture, FrameSink sink);
    // Takes a new time line, keeping the position (clamped to its end).
    void SetTimeline(const MediaTimeline& timeline);
    // Stops the worker and forgets the time line and the pictures.
    void Clear();
    const MediaTimeline& Timeline() const { return m_timeline; }

    void SetPlaying(bool playing);
    bool IsPlaying() const { return m_playing; }
    void SetRate(double rate);
    double Rate() const { return m_rate; }
    void SetLooping(bool looping);
    bool IsLooping() const { return m_looping; }
    void SetGain(float gain);
    // Microseconds.
    void SetPosition(double position);
    // A held playback keeps its place and its sound stops, whatever it was
    // told to do, until it is let go (the player's pause).
    void SetHeld(bool held);
    double Position() const { return m_position; }
    double Duration() const { return double(m_duration); }

    // Moves the clock to the millisecond clock's now, ends or loops at the
    // ends and draws the picture that belongs to the new position.
    void Advance(uint32_t now);
    // Whether Advance would change nothing now: it is paused, and the
    // picture for its position is shown or none will come.
    bool IsQuiet();

    // Pictures drawn so far, and the movie time of the one shown.
    uint64_t FramesDrawn() const { return m_framesDrawn; }
    double ShownTime() const { return m_shownTime; }
    // The channels' offsets against the picture (microseconds).
    std::vector<double> AudioOffsets();

    // While set, the frame thread waits until the picture for its position
    // is decoded, so runs on a fixed clock show the same frames every time.
    static void SetWaitForPictures(bool wait);
    static bool WaitsForPictures();

private:
    struct QueuedFrame {
        double time { 0 };
        uint32_t generation { 0 };
        FFmpegPictureBuffer pixels;
        bool shown { false };
    };
    struct VideoState;
    struct Request {
        uint32_t generation { 0 };
        // Counted on over laps, like every time the worker sees.
        double position { 0 };
        double rate { 1 };
        bool looping { false };
        std::vector<MediaTimeline::Edit> edits;
        std::vector<Material> materials;
        // By edit; null for edits without sound.
        std::vector<std::shared_ptr<AudioChannel>> channels;
        BasicArray<MediaTimeline::Segment> segments;
        Picture picture;
        int64_t duration { 0 };
    };

    bool HasSound() const;
    // A start that plays on a device waits for its sound.
    void BeginStart();
    void WaitForSound();
    // The position on the clock counted on over laps.
    double LapTime() const { return m_position + m_lapStart; }
    void MoveClock(uint32_t now);
    void Restart();
    void ResetChannels(uint32_t generation);
    void RemoveChannels();
    void StartWorker();
    void StopWorker();
    void WorkerMain();
    bool VideoStep(Request& request, VideoState& state);
    bool ReverseVideoStep(Request& request, VideoState& state);
    bool EndOfSegments(const Request& request, VideoState& state);
    void Emit(const Request& request, VideoState& state, double time);
    bool PictureReady(double position);
    void Present();
    void PublishClock();

    std::shared_ptr<AudioMixer> m_mixer;
    MaterialOf m_materialOf;
    std::shared_ptr<AudioClock> m_clock;

    // Frame thread.
    MediaTimeline m_timeline;
    int64_t m_duration { 0 };
    Picture m_picture;
    FrameSink m_sink;
    double m_position { 0 };
    // Where the present lap of a looping time line began.
    double m_lapStart { 0 };
    uint32_t m_lastMove { 0 };
    uint32_t m_start { 0 };
    bool m_waiting { false };
    int64_t m_waitBegan { 0 };
    double m_rate { 1 };
    bool m_playing { false };
    bool m_held { false };
    bool m_looping { false };
    float m_gain { 1 };
    uint64_t m_framesDrawn { 0 };
    double m_shownTime { -1 };

    // Shared with the worker, under m_lock.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_produced;
    Request m_request;
    bool m_stop { false };
    std::deque<QueuedFrame> m_queue;
    std::vector<FFmpegPictureBuffer> m_spare;
    bool m_videoDone { false };
    uint32_t m_videoGeneration { 0 };
    // Where the data really ends, once every stream has ended.
    bool m_dataEndKnown { false };
    double m_dataEnd { 0 };
    double m_workerPosition { 0 };
    // Frame thread: the channels of the request, by edit.
    std::vector<std::shared_ptr<AudioChannel>> m_channels;

    std::thread m_worker;
};

} // namespace KOLVO
