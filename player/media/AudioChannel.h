#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace KOLVO {

// Where a player's picture is, published once per frame; the mixer plays the
// sound that belongs there. Shared (std::shared_ptr) by a playback and its
// channels; every member is guarded by the clock's own lock.
class AudioClock {
public:
    struct Stamp {
        // Microseconds of the player's movie, at the time of the stamp.
        double position { 0 };
        double rate { 1 };
        bool playing { false };
        float gain { 1 };
        // Steady-clock nanoseconds when it was taken.
        int64_t taken { 0 };
    };

    void Publish(const Stamp& stamp);
    Stamp Read();

private:
    std::mutex m_lock;
    Stamp m_stamp;
};

// The sound of one edit of a player's movie: blocks of stereo float frames
// placed on the movie's time line, written by the playback's worker and read
// by the mixer. Shared (std::shared_ptr) by the worker and the mixer.
class AudioChannel {
public:
    // The sound is resynchronised when it strays this far from the picture.
    static constexpr double kTolerance = 15000;

    AudioChannel(std::shared_ptr<AudioClock> clock, int sampleRate);

    // Adds a block beginning at a movie time; step is the movie time one
    // frame spans. Blocks ending before keepFrom are dropped.
    void Push(double start, double step, std::vector<float> frames, double keepFrom);
    // Movie time just past the last frame held, or the time writing began.
    double BufferedEnd();
    void Clear(double restartAt);

    // When the first frame a mix adds is heard.
    struct MixTime {
        // Steady-clock nanoseconds of the mix, and how long until what it
        // adds is heard.
        int64_t now { 0 };
        int64_t latency { 0 };
    };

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
        double End() const { return start + step * double(frames.size() / 2); }
    };

    std::shared_ptr<AudioClock> m_clock;
    const int m_sampleRate;
    std::mutex m_lock;
    std::deque<Block> m_blocks;
    double m_end { 0 };
    double m_cursor { -1 };
    double m_lastOffset { 0 };
};

} // namespace KOLVO
