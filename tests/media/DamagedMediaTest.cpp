#include "MediaTestSupport.h"

#include "core/ErrorReporting.h"

#include <sys/resource.h>

namespace KOLVO::Testing {
namespace {

class DamagedMediaTest : public MediaTest {
protected:
    RefPointer<FFmpegMovie> Load(const std::string& name, std::vector<uint8_t> bytes)
    {
        RefPointer<MediaSource> source(new MemoryMediaSource(String::FromUtf8(name), std::move(bytes)));
        return RefPointer<FFmpegMovie>(FFmpegMovie::Load(source.Get(), true));
    }

    // Plays a movie with pictures and sound to its end; true when it ended
    // within the frames its duration allows.
    bool PlaysToTheEnd(FFmpegMovie& movie)
    {
        Size size = movie.GetSize();
        PictureProbe probe(*m_technology, std::max(1, int(size.width)), std::max(1, int(size.height)));
        MediaTimeline timeline;
        timeline.InsertWhole(movie.TimelineSource(), 0);
        probe.playback->SetTimeline(timeline);
        probe.playback->SetPlaying(true);
        int limit = int(movie.GetDuration() / 10) + 20;
        for (int i = 0; i < limit && probe.playback->IsPlaying(); ++i)
            Frames(1);
        return !probe.playback->IsPlaying() && probe.playback->Position() == probe.playback->Duration();
    }
};

TEST_F(DamagedMediaTest, WhatIsNotMediaFailsWithTheFileNamed)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = FixtureBytes("cinepak.mov");
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> header = FixtureBytes("frames.mov");
    header.resize(40);
    const Case cases[] = {
        { "empty.mov", {} },
        { "text.wav", std::vector<uint8_t>(400, 'a') },
        { "header-only.mov", header },
        // Its index is at the end, so half of it has none.
        { "half.mov", cut },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Load(c.name, c.bytes));
        const ErrorTree* newest = CurrentErrorRoot().Newest();
        ASSERT_NE(newest, nullptr);
        EXPECT_NE(newest->Description().ToUtf8().find(c.name), std::string::npos) << newest->Description().ToUtf8();
    }
}

TEST_F(DamagedMediaTest, AStreamThatEndsEarlyEndsPlaybackAsAtItsEnd)
{
    std::vector<uint8_t> bytes = FixtureBytes("frames.mov");
    bytes.resize(bytes.size() * 6 / 10);
    RefPointer<FFmpegMovie> movie = Load("cut.mov", bytes);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->GetDuration(), 1000u);
    PictureProbe probe(*m_technology, 32, 24);
    MediaTimeline timeline;
    timeline.InsertWhole(movie->TimelineSource(), 0);
    probe.playback->SetTimeline(timeline);
    probe.playback->SetPlaying(true);
    Frames(80);
    EXPECT_FALSE(probe.playback->IsPlaying());
    EXPECT_EQ(probe.playback->Position(), probe.playback->Duration());
    // The last picture that was there stays.
    EXPECT_GE(probe.Grey(), 20 * 4);
}

// Flipped bytes anywhere in the file: loading fails or playback ends; nothing
// crashes or hangs.
TEST_F(DamagedMediaTest, CorruptedFilesNeverHang)
{
    const char* names[] = { "av.mov", "cinepak.mov", "smc.mov", "svq1.mov", "ima4.aiff", "ulaw.wav" };
    uint32_t state = 1;
    auto draw = [&] {
        state = state * 214013 + 2531011;
        return (state >> 16) & 0x7FFF;
    };
    for (const char* name : names) {
        std::vector<uint8_t> original = FixtureBytes(name);
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            std::vector<uint8_t> bytes = original;
            int flips = 1 + int(draw() % 40);
            for (int i = 0; i < flips; ++i)
                bytes[(draw() << 15 | draw()) % bytes.size()] ^= uint8_t(1 + draw() % 255);
            RefPointer<FFmpegMovie> movie = Load(name, bytes);
            if (movie && movie->GetDuration() < 5000) {
                EXPECT_TRUE(PlaysToTheEnd(*movie));
            }
        }
    }
}

// A sound file whose text chunk claims 1.5 GB: the container library takes
// the claim at its word and fills a block that large unless blocks are
// bounded. The file fails to open or opens; either way the process stays
// small.
TEST_F(DamagedMediaTest, AChunkClaimedAtGigabytesIsNeverAllocated)
{
    auto word = [](std::vector<uint8_t>& out, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [](std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + 4); };
    std::vector<uint8_t> bytes;
    tag(bytes, "RIFF");
    word(bytes, 4000);
    tag(bytes, "WAVE");
    tag(bytes, "fmt ");
    word(bytes, 18);
    // Mu-law, one channel, 8000 Hz, 8 bits.
    const uint8_t format[] = { 7, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 0, 0 };
    bytes.insert(bytes.end(), std::begin(format), std::end(format));
    tag(bytes, "LIST");
    word(bytes, 0x7FFF0000);
    tag(bytes, "INFO");
    tag(bytes, "IART");
    word(bytes, 0x5FFFFFA0);
    bytes.insert(bytes.end(), 16, 'a');

    rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    Load("claims.wav", bytes);
    getrusage(RUSAGE_SELF, &after);
    // Kilobytes: far below the claim, with room for the decoders' own.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);
}

} // namespace
} // namespace KOLVO::Testing
