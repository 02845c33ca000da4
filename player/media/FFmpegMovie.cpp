/*
 * Turns a media source into a movie whose tracks a time line can edit. Load opens the source once
 * to learn its duration, enabled tracks and picture size, then lets that demuxer go and keeps the
 * source and name. FFmpegMovieMaterial later hands these two out for an edit, so that a decoder
 * can open the media for itself. A failed load is reported and gives null.
 */
#include "media/FFmpegMovie.h"

#include "media/FFmpegMediaFile.h"
#include "media/MediaErrors.h"

namespace KOLVO {

FFmpegMovie* FFmpegMovie::Load(MediaSource* source, bool streamed)
{
    if (!source) {
        ReportError(kErrorMediaLoad, "A media file could not be opened: no file was given");
        return nullptr;
    }
    String name = source->GetName();
    RefPointer<MediaSource> data(source);
    if (!streamed) {
        data = LoadIntoMemory(*source);
        if (!data) {
            ReportError(kErrorMediaLoad, String("The media file could not be read: ") + name);
            return nullptr;
        }
    }
    std::string utf8 = name.ToUtf8();
    std::string reason;
    std::unique_ptr<FFmpegMediaFile> file = FFmpegMediaFile::Open(data.Get(), utf8, &reason);
    if (!file) {
        ReportError(kErrorMediaLoad,
            String("The media file could not be opened: ") + name + " (" + String::FromUtf8(reason) + ")");
        return nullptr;
    }
    auto* movie = new FFmpegMovie;
    movie->m_source = data;
    movie->m_name = utf8;
    movie->m_duration = file->Duration();
    bool sized = false;
    for (const auto& stream : file->Streams()) {
        if (!stream.enabled)
            continue;
        MediaTimeline::Track track;
        track.stream = stream.index;
        track.kind = stream.visual ? MediaTimeline::Kind::Visual : MediaTimeline::Kind::Audio;
        // A stream without a length takes the movie's, which may itself come from the longest
        // stream: lengths of 0 and 5000000 both end as 5000000.
        track.duration = stream.duration > 0 ? stream.duration : movie->m_duration;
        movie->m_tracks.push_back(track);
        // The first enabled picture track sets the size; later ones leave it alone.
        if (stream.visual && !sized) {
            movie->m_size = { float(stream.width), float(stream.height) };
            sized = true;
        }
    }
    return movie;
}

Size FFmpegMovie::GetSize()
{
    return m_size;
}

uint32_t FFmpegMovie::GetDuration()
{
    // Microseconds become whole milliseconds, rounded down: 1999999 gives 1999.
    return uint32_t(m_duration / 1000);
}

bool FFmpegMovie::HasPictures() const
{
    for (const auto& track : m_tracks)
        if (track.kind == MediaTimeline::Kind::Visual)
            return true;
    return false;
}

MediaTimeline::Source FFmpegMovie::TimelineSource()
{
    MediaTimeline::Source source;
    source.owner = this;
    source.duration = m_duration;
    source.tracks = m_tracks;
    return source;
}

FFmpegPlayback::Material FFmpegMovieMaterial(const MediaTimeline::Edit& edit)
{
    // An edit with no owner, or one of another type, gets an empty material.
    auto* movie = dynamic_cast<FFmpegMovie*>(edit.owner.Get());
    if (!movie)
        return {};
    return { movie->Source(), movie->Name() };
}

} // namespace KOLVO
