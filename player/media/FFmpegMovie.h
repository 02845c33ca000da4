#pragma once

#include "media/FFmpegPlayback.h"
#include "media/MediaTimeline.h"
#include "media/Movie.h"

#include <string>

namespace KOLVO {

// A movie or sound file opened through the storage data handler, with what
// its tracks are. Owned by reference count by its users; holds its source.
class FFmpegMovie : public Movie {
public:
    // Null, with the error reported, when the file cannot be played.
    static FFmpegMovie* Load(MediaSource* source, bool streamed);

    Size GetSize() override;
    uint32_t GetDuration() override;

    MediaSource* Source() const { return m_source.Get(); }
    const std::string& Name() const { return m_name; }
    bool HasPictures() const;
    // Its tracks, as a player's edit list takes them in.
    MediaTimeline::Source TimelineSource();

private:
    FFmpegMovie() = default;

    RefPointer<MediaSource> m_source;
    std::string m_name;
    int64_t m_duration { 0 };
    Size m_size;
    BasicArray<MediaTimeline::Track> m_tracks;
};

// The file a player's edit reads from; empty for an edit of another kind of movie.
FFmpegPlayback::Material FFmpegMovieMaterial(const MediaTimeline::Edit& edit);

} // namespace KOLVO
