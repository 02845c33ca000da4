#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace KOLVO {

// Where a player's picture is, published by the frame thread whenever it
// moves; the mixer plays the sound that belongs there. Shared
// (std::shared_ptr) by a playback and its channels; every member is guarded
// by the clock's own lock.
class AudioClock {
public:
    struct Stamp {
        // Microseconds of the player's movie at the time of the stamp,
        // counted on over loops (a looping movie's second lap starts at its
        // duration).
        double position { 0 };
        double rate { 1 };
        bool playing { false };
        float gain { 1 };
        // Steady-clock nanoseconds when it was taken.
        int64_t taken { 0 };
        // Counts the starts of playing on a device; while waiting, the
        // picture holds at the position until the sound is heard from it.
        uint32_t start { 0 };
        bool waiting { false };
    };

    void Publish(const Stamp& stamp);
    Stamp Read();
    // The mixer: the sound of that start is heard from then on (steady
    // nanoseconds); the first channel to say so counts.
    void Heard(uint32_t start, int64_t at);
    // The frame thread: when the sound of that start is heard, if known.
    bool HeardAt(uint32_t start, int64_t& at);

private:
    std::mutex m_lock;
    Stamp m_stamp;
    uint32_t m_heardStart { 0 };
    int64_t m_heardAt { 0 };
};

// The sound of one edit of a player's movie: blocks of stereo float frames
// placed on the movie's time line, written by the playback's worker and read
// by the mixer, which plays them one sample after the other and follows the
// picture only when it strays. Shared (std::shared_ptr) by the playback, its
// worker and the mixer.
class AudioChannel {
public:
    // The sound is resynchronised when it strays this far from the picture.
    static constexpr double kTolerance = 15000;

    // When the first frame a mix adds is heard.
    struct MixTime {
        // Follow the picture's clock between stamps: steady-clock
        // nanoseconds of the mix, and how long until what it adds is heard.
        // Otherwise the stamp's position is the time of the first frame.
        bool realTime { true };
        int64_t now { 0 };
        int64_t latency { 0 };
    };

    AudioChannel(std::shared_ptr<AudioClock> clock, int sampleRate);

    // The frame thread, for every new time line, position or rate: forgets
    // the sound; what the worker writes for an older generation is dropped.
    void Reset(uint32_t generation, double restartAt);

    // The worker. Adds a block beginning at a movie time; step is the movie
    // time one frame spans. Blocks ending before keepFrom are dropped.
    void Push(uint32_t generation, double start, double step, std::vector<float> frames, double keepFrom);
    // Forgets the blocks before decoding again from a movie time.
    void Restart(uint32_t generation, double at);
    // Nothing but what is written before it will play up to that movie
    // time (a stretch of silence, or the end of the sound).
    void Settle(uint32_t generation, double until);
    // Movie time just past the last frame held, or the time writing began.
    double BufferedEnd();

    // A mix on the frame clock first waits (until the deadline) for the
    // worker to settle what count frames from now will play; false when
    // the deadline came first.
    bool WaitForMix(int count, std::chrono::steady_clock::time_point deadline);
    // Adds count frames to out (stereo floats).
    void MixInto(float* out, int count, const MixTime& time);
    // Where the sound last played stood against the picture (microseconds,
    // positive when the sound was ahead).
    double LastOffset();

private:
    struct Block {
        double start { 0 };
        double step { 0 };
        std::vector<float> frames;
        size_t Count() const { return frames.size() / 2; }
        double End() const { return start + step * double(Count()); }
    };

    double TargetOf(const AudioClock::Stamp& stamp, const MixTime& time) const;
    // A device's mix of a new start begins at the stamp's position once the
    // sound there is decoded; false while it is not.
    bool BeginStart(const AudioClock::Stamp& stamp, const MixTime& time);
    // Where a mix of the stamp's sound starts: the cursor, unless it strayed.
    double StartOf(double target) const;

    std::shared_ptr<AudioClock> m_clock;
    const int m_sampleRate;
    std::mutex m_lock;
    // The start this channel last began, and when its sound is heard.
    uint32_t m_start { 0 };
    int64_t m_heardAt { 0 };
    std::condition_variable m_changed;
    uint32_t m_generation { 0 };
    std::deque<Block> m_blocks;
    // The next frame of the front block to play.
    size_t m_read { 0 };
    double m_end { 0 };
    double m_settled { 0 };
    double m_cursor { -1 };
    double m_lastOffset { 0 };
};

} // namespace KOLVO
