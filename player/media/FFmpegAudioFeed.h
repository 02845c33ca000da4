#pragma once

#include "media/AudioChannel.h"
#include "media/FFmpegPlayback.h"
#include "media/MediaTimeline.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KOLVO {

class FFmpegAudioDecoder;

// Decodes the sound edits of a playback's time line a little ahead of its
// position into their channels, lap after lap while the time line loops, so
// that a loop's seam plays without a gap. Times are microseconds of the
// time line counted on over laps. Owned by the playback's worker thread and
// used only there.
class FFmpegAudioFeed {
public:
    struct Setup {
        uint32_t generation { 0 };
        double rate { 1 };
        int64_t duration { 0 };
        bool looping { false };
        int outputRate { 0 };
        // Edits of the time line and their materials and channels (null for
        // edits without sound), by index.
        const std::vector<MediaTimeline::Edit>* edits { nullptr };
        const std::vector<FFmpegPlayback::Material>* materials { nullptr };
        const std::vector<std::shared_ptr<AudioChannel>>* channels { nullptr };
    };

    FFmpegAudioFeed();
    ~FFmpegAudioFeed();
    FFmpegAudioFeed(const FFmpegAudioFeed&) = delete;
    FFmpegAudioFeed& operator=(const FFmpegAudioFeed&) = delete;

    // Starts over for a new request.
    void Start(const Setup& setup);
    // Decodes a block where one is due; true when it did.
    bool Step(double position);
    // Every sound ended (it does not loop) or failed.
    bool Ended() const;
    // Just past the last sound decoded.
    double End() const;

private:
    struct Lane;

    bool StepLane(Lane& lane, double position);
    bool Prime(Lane& lane, double position, double at, double end);
    void EndLap(Lane& lane, double position);
    // Pushes frames from..to of samples, the first at a time, cut to the
    // stretch from lower to upper.
    void Deliver(Lane& lane, std::vector<float>& samples, size_t from, size_t to, double first, double lower,
        double upper, double position);

    Setup m_setup;
    std::vector<Lane> m_lanes;
};

} // namespace KOLVO
