#pragma once

#include "core/Containers.h"
#include "core/Object.h"
#include "core/RefPointer.h"

#include <cstdint>

namespace KOLVO {

// The edit list of a movie player's assembled movie: which track of which
// source plays at which time. Times are microseconds. Owned by value by its
// player; each edit holds a reference to its source.
class MediaTimeline {
public:
    enum class Kind { Visual, Audio };

    // One track a source offers.
    struct Track {
        int stream { -1 };
        Kind kind { Kind::Visual };
        int64_t duration { 0 };
    };

    // What a source is made of, as the player's insertions need it.
    struct Source {
        RefPointer<Object> owner;
        int64_t duration { 0 };
        BasicArray<Track> tracks;
    };

    struct Edit {
        RefPointer<Object> owner;
        int stream { -1 };
        Kind kind { Kind::Visual };
        // Where it plays in the assembled movie.
        int64_t at { 0 };
        // The part of the source track it plays.
        int64_t from { 0 };
        int64_t length { 0 };
        // How long it stays; beyond length a picture holds its last frame.
        int64_t duration { 0 };
        int64_t End() const { return at + duration; }
    };

    // A stretch of the movie shown by one visual edit, the newest that covers it.
    struct Segment {
        size_t edit { 0 };
        int64_t start { 0 };
        int64_t end { 0 };
    };

    bool IsEmpty() const { return m_edits.empty(); }
    const BasicArray<Edit>& Edits() const { return m_edits; }
    int64_t Duration() const;
    void Clear() { m_edits.clear(); }

    // Inserts the source's tracks (all, or those of one kind) at a time.
    void InsertWhole(const Source& source, int64_t at);
    void InsertKind(const Source& source, Kind kind, int64_t at);
    // Lays the source's audio at a time, first holding the last frame of the
    // pictures that end the movie so that they last as long as the sound.
    void LaySound(const Source& source, int64_t at);

    BasicArray<Segment> VisualSegments() const;

private:
    void InsertTrack(const Source& source, const Track& track, int64_t at);
    void HoldPictures(int64_t newEnd, int64_t oldDuration);

    BasicArray<Edit> m_edits;
};

} // namespace KOLVO
