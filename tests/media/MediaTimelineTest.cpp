/*
 * Builds time lines from made-up sources, with no media files, and checks how inserted tracks
 * become edits and how the edits resolve into visible segments. MakeSource and its two shorthands
 * supply the material; the tests insert it and then read back durations, edits and segments. A
 * segment names the edit it shows by index, so one edit can appear in several segments.
 */
#include "media/MediaTimeline.h"

#include <gtest/gtest.h>

namespace KOLVO {
namespace {

using Kind = MediaTimeline::Kind;

// A track's duration is given apart from the source's, so a track can end before its movie does.
// Each call makes a fresh owner object, so separately made sources do not share one.
MediaTimeline::Source MakeSource(int64_t duration, std::initializer_list<MediaTimeline::Track> tracks)
{
    MediaTimeline::Source source;
    source.owner = new Object;
    source.duration = duration;
    source.tracks.assign(tracks.begin(), tracks.end());
    return source;
}

MediaTimeline::Source Picture(int64_t duration)
{
    return MakeSource(duration, { { 0, Kind::Visual, duration } });
}

MediaTimeline::Source Sound(int64_t duration)
{
    return MakeSource(duration, { { 0, Kind::Audio, duration } });
}

TEST(MediaTimeline, AppendedMoviesFollowEachOther)
{
    MediaTimeline timeline;
    auto first = MakeSource(1000, { { 0, Kind::Visual, 1000 }, { 1, Kind::Audio, 800 } });
    timeline.InsertWhole(first, 0);
    timeline.InsertWhole(Picture(500), timeline.Duration());
    EXPECT_EQ(timeline.Duration(), 1500);
    auto segments = timeline.VisualSegments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].start, 0);
    EXPECT_EQ(segments[0].end, 1000);
    EXPECT_EQ(segments[1].start, 1000);
    EXPECT_EQ(segments[1].end, 1500);
    // Only the sound edit of the first movie is audio, and it keeps its length.
    int audio = 0;
    for (const auto& edit : timeline.Edits())
        if (edit.kind == Kind::Audio) {
            ++audio;
            EXPECT_EQ(edit.End(), 800);
        }
    EXPECT_EQ(audio, 1);
}

TEST(MediaTimeline, ALongerSoundHoldsTheLastPictures)
{
    struct Case {
        const char* name;
        int64_t pictures;
        int64_t soundAt;
        int64_t sound;
        int64_t duration;
        int64_t pictureEnd;
    };
    const Case cases[] = {
        { "laid from the start", 1000, 0, 3000, 3000, 3000 },
        { "laid with the second movie", 1000, 1000, 3000, 4000, 4000 },
        { "shorter sound changes nothing", 1000, 0, 400, 1000, 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaTimeline timeline;
        timeline.InsertWhole(Picture(c.pictures), 0);
        // In the second case another 1000 of pictures follows the first, so the sound laid at 1000
        // runs to 4000 and the second edit is held from 2000 to 4000.
        if (c.soundAt > 0)
            timeline.InsertWhole(Picture(c.soundAt), c.pictures);
        timeline.LaySound(Sound(c.sound), c.soundAt);
        EXPECT_EQ(timeline.Duration(), c.duration);
        auto segments = timeline.VisualSegments();
        ASSERT_FALSE(segments.empty());
        EXPECT_EQ(segments.back().end, c.pictureEnd);
        // The held edit still plays only its own material.
        const auto& last = timeline.Edits()[segments.back().edit];
        EXPECT_LE(last.length, last.duration);
    }
}

TEST(MediaTimeline, OnlyPicturesThatEndTheMovieAreHeld)
{
    MediaTimeline timeline;
    // An early short picture track ends before the movie does; it stays short.
    timeline.InsertWhole(MakeSource(1000, { { 0, Kind::Visual, 1000 }, { 1, Kind::Visual, 300 } }), 0);
    // The sound outlasts the movie by 1000. The track that ends with the movie at 1000 is held to
    // 2000, while the one ending at 300 is left alone.
    timeline.LaySound(Sound(2000), 0);
    for (const auto& edit : timeline.Edits()) {
        if (edit.kind != Kind::Visual)
            continue;
        EXPECT_EQ(edit.End(), edit.length == 300 ? 300 : 2000);
    }
}

TEST(MediaTimeline, TheNewestPictureIsDrawnOverOlderOnes)
{
    MediaTimeline timeline;
    timeline.InsertWhole(Picture(1000), 0);
    // Pictures of a second source placed over the middle of the first.
    timeline.InsertKind(MakeSource(400, { { 0, Kind::Visual, 400 }, { 1, Kind::Audio, 400 } }), Kind::Visual, 300);
    auto segments = timeline.VisualSegments();
    // The later insertion covers 300 to 700 and splits the view of edit 0 into 0 to 300 and 700 to
    // 1000, though it stays one edit. The second source's audio track is not taken, so there are
    // two edits in all.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].edit, 0u);
    EXPECT_EQ(segments[1].edit, 1u);
    EXPECT_EQ(segments[1].start, 300);
    EXPECT_EQ(segments[1].end, 700);
    EXPECT_EQ(segments[2].edit, 0u);
    EXPECT_EQ(timeline.Edits().size(), 2u);
}

} // namespace
} // namespace KOLVO
