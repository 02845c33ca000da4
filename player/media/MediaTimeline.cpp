/*
 * Builds the edit list of an assembled movie and works out which picture shows when. Insertions
 * append, so an edit's index also tells its age, and VisualSegments relies on that order to put
 * newer pictures over older ones. Laying sound may first lengthen the pictures that end the movie,
 * which changes their duration but not their length.
 */
#include "media/MediaTimeline.h"

#include <algorithm>

namespace KOLVO {

int64_t MediaTimeline::Duration() const
{
    // The latest end, not a sum, since edits may overlap or leave gaps; an empty list gives 0.
    int64_t duration = 0;
    for (const Edit& edit : m_edits)
        duration = std::max(duration, edit.End());
    return duration;
}

void MediaTimeline::InsertTrack(const Source& source, const Track& track, int64_t at)
{
    // A track shorter than its movie leaves empty time after it; one longer is
    // cut at the movie's end, as a segment of the movie is inserted.
    int64_t length = std::min(track.duration, source.duration);
    if (length <= 0)
        return;
    Edit edit;
    edit.owner = source.owner;
    edit.stream = track.stream;
    edit.kind = track.kind;
    edit.at = at;
    edit.from = 0;
    edit.length = length;
    edit.duration = length;
    m_edits.push_back(edit);
}

void MediaTimeline::InsertWhole(const Source& source, int64_t at)
{
    for (const Track& track : source.tracks)
        InsertTrack(source, track, at);
}

void MediaTimeline::InsertKind(const Source& source, Kind kind, int64_t at)
{
    for (const Track& track : source.tracks)
        if (track.kind == kind)
            InsertTrack(source, track, at);
}

void MediaTimeline::HoldPictures(int64_t newEnd, int64_t oldDuration)
{
    // With pictures ending at 5 s and 8 s and sound lasting to 10 s, oldDuration is 8 s, so only
    // the second picture is held, until 10 s.
    for (Edit& edit : m_edits)
        if (edit.kind == Kind::Visual && edit.End() < newEnd && edit.End() >= oldDuration)
            edit.duration = newEnd - edit.at;
}

void MediaTimeline::LaySound(const Source& source, int64_t at)
{
    // Taken before the sound goes in: the sound's own edit would raise it, and no shorter picture
    // would then count as ending the movie.
    int64_t duration = Duration();
    if (duration < at + source.duration)
        HoldPictures(at + source.duration, duration);
    InsertKind(source, Kind::Audio, at);
}

BasicArray<MediaTimeline::Segment> MediaTimeline::VisualSegments() const
{
    BasicArray<int64_t> bounds;
    for (const Edit& edit : m_edits) {
        if (edit.kind != Kind::Visual)
            continue;
        bounds.push_back(edit.at);
        bounds.push_back(edit.End());
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    BasicArray<Segment> segments;
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        int64_t start = bounds[i];
        int64_t end = bounds[i + 1];
        // The newest edit is drawn over the older ones.
        size_t top = m_edits.size();
        // No visual edit starts or ends between two neighbouring bounds, so each covers the
        // stretch whole or not at all.
        for (size_t e = m_edits.size(); e-- > 0;) {
            const Edit& edit = m_edits[e];
            if (edit.kind == Kind::Visual && edit.at <= start && edit.End() >= end) {
                top = e;
                break;
            }
        }
        if (top == m_edits.size())
            continue;
        // Edit 0 over 0 to 10 and edit 1 over 4 to 6 give bounds 0, 4, 6, 10 and three segments,
        // of edits 0, 1 and 0; stretches join only when the same edit stays on top.
        if (!segments.empty() && segments.back().edit == top && segments.back().end == start)
            segments.back().end = end;
        else
            segments.push_back({ top, start, end });
    }
    return segments;
}

} // namespace KOLVO
