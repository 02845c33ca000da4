#include "media/AudioChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace KOLVO {
namespace {

constexpr int kRate = 1000;
constexpr double kStep = 1e6 / kRate;

// A block whose frame i holds the value (first + i) / 100000 in both
// channels, so the mixed output tells which frame was played.
std::vector<float> Ramp(int count, int first = 0)
{
    std::vector<float> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(float(first + i) / 100000.0f);
        frames.push_back(float(first + i) / 100000.0f);
    }
    return frames;
}

int PlayedFrame(float value)
{
    return int(std::lround(value * 100000.0f));
}

AudioChannel::MixTime AtTheStamp()
{
    AudioChannel::MixTime time;
    time.realTime = false;
    return time;
}

AudioChannel::MixTime RealTime(int64_t now, int64_t latency = 0)
{
    AudioChannel::MixTime time;
    time.now = now;
    time.latency = latency;
    return time;
}

struct Mixed {
    std::vector<float> out;
    double offset;
};

Mixed MixAt(AudioChannel& channel, int count, const AudioChannel::MixTime& time)
{
    Mixed mixed { std::vector<float>(size_t(count) * 2, 0.0f), 0 };
    channel.MixInto(mixed.out.data(), count, time);
    mixed.offset = channel.LastOffset();
    return mixed;
}

TEST(AudioChannel, PlaysTheSoundThatBelongsToThePicture)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Reset(1, 0);
    channel.Push(1, 0, kStep, Ramp(5000), 0);
    // The picture is at 1 s: the frame played is the thousandth.
    clock->Publish({ 1000000, 1, true, 1, 0 });
    Mixed first = MixAt(channel, 100, RealTime(0));
    EXPECT_EQ(PlayedFrame(first.out[0]), 1000);
    EXPECT_EQ(PlayedFrame(first.out[198]), 1099);

    // Within the tolerance the sound plays on without a jump.
    clock->Publish({ 1105000, 1, true, 1, 0 });
    Mixed second = MixAt(channel, 10, RealTime(0));
    EXPECT_EQ(PlayedFrame(second.out[0]), 1100);
    EXPECT_NEAR(second.offset, -5000, 1);

    // Beyond it the sound jumps to the picture, backwards as well.
    for (double position : { 2000000.0, 1500000.0 }) {
        clock->Publish({ position, 1, true, 1, 0 });
        Mixed third = MixAt(channel, 10, RealTime(0));
        EXPECT_EQ(PlayedFrame(third.out[0]), int(position / kStep));
        EXPECT_NEAR(third.offset, 0, 1);
    }
}

TEST(AudioChannel, ExtrapolatesFromTheLastStampAndHonoursGain)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Reset(1, 0);
    channel.Push(1, 0, kStep, Ramp(5000), 0);
    // Stamped at 0 s, mixed 50 ms later with 30 ms of device latency.
    clock->Publish({ 0, 1, true, 0.5f, 0 });
    Mixed mixed = MixAt(channel, 10, RealTime(50000000, 30000000));
    EXPECT_EQ(PlayedFrame(mixed.out[0] * 2), 80);
    // A frame loop stalled for seconds holds the sound.
    channel.Reset(2, 0);
    channel.Push(2, 0, kStep, Ramp(5000), 0);
    Mixed stalled = MixAt(channel, 10, RealTime(int64_t(3e9)));
    EXPECT_EQ(stalled.out[0], 0.0f);
}

// Blocks whose times carry the decoder's rounding to whole microseconds play
// every frame once, in order, at a rate that is no whole number of
// microseconds a frame.
TEST(AudioChannel, FramesFollowEachOtherAcrossBlocks)
{
    const int rate = 44100;
    const double step = 1e6 / rate;
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, rate);
    channel.Reset(1, 0);
    int frames = 0;
    for (int block : { 100, 1152, 17, 4096, 1, 3000 }) {
        channel.Push(1, std::round(frames * step), step, Ramp(block, frames), 0);
        frames += block;
    }
    std::vector<int> played;
    for (double position = 0; int(played.size()) < frames - 441; position += 441 * step) {
        clock->Publish({ position, 1, true, 1, 0 });
        Mixed mixed = MixAt(channel, 441, AtTheStamp());
        for (int i = 0; i < 441; ++i)
            played.push_back(PlayedFrame(mixed.out[size_t(i) * 2]));
    }
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], int(i)) << "output frame " << i;
}

TEST(AudioChannel, ASoundThatStartsLaterIsSilentUntilThen)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Reset(1, 0);
    channel.Push(1, 50 * kStep, kStep, Ramp(100, 1), 0);
    clock->Publish({ 0, 1, true, 1, 0 });
    Mixed mixed = MixAt(channel, 100, AtTheStamp());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(PlayedFrame(mixed.out[size_t(i) * 2]), i < 50 ? 0 : i - 49) << i;
}

TEST(AudioChannel, SilentWhenStoppedBeforeItsStartOrBackwards)
{
    struct Case {
        const char* name;
        AudioClock::Stamp stamp;
    };
    const Case cases[] = {
        { "paused", { 1000000, 1, false, 1, 0 } },
        { "before the block", { -500000, 1, true, 1, 0 } },
        { "after the block", { 9000000, 1, true, 1, 0 } },
        { "backwards", { 1000000, -1, true, 1, 0 } },
        { "at volume 0", { 1000000, 1, true, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<AudioClock>();
        AudioChannel channel(clock, kRate);
        channel.Reset(1, 0);
        channel.Push(1, 0, kStep, Ramp(5000, 1), 0);
        clock->Publish(c.stamp);
        Mixed mixed = MixAt(channel, 50, AtTheStamp());
        for (float value : mixed.out)
            ASSERT_EQ(value, 0.0f);
    }
}

// What the worker writes for an earlier request is not played, and the
// settled time tells a mix on the frame clock what it need not wait for.
TEST(AudioChannel, KeepsOnlyTheSoundOfItsRequest)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Reset(2, 0);
    channel.Push(1, 0, kStep, Ramp(1000, 1), 0);
    channel.Settle(1, 1e9);
    EXPECT_DOUBLE_EQ(channel.BufferedEnd(), 0);
    clock->Publish({ 0, 1, true, 1, 0 });
    EXPECT_EQ(MixAt(channel, 10, AtTheStamp()).out[0], 0.0f);

    channel.Push(2, 0, kStep, Ramp(1000, 1), 0);
    channel.Push(2, 1000000, kStep, Ramp(1000, 1001), 0);
    EXPECT_DOUBLE_EQ(channel.BufferedEnd(), 2000000);
    // A third block pushed while the picture is at 1.5 s drops the first.
    channel.Push(2, 2000000, kStep, Ramp(1000, 2001), 1500000);
    clock->Publish({ 500000, 1, true, 1, 0 });
    EXPECT_EQ(MixAt(channel, 10, AtTheStamp()).out[0], 0.0f);
    clock->Publish({ 1500000, 1, true, 1, 0 });
    EXPECT_EQ(PlayedFrame(MixAt(channel, 10, AtTheStamp()).out[0]), 1501);
    // Nothing to wait for once the worker settled past the mix.
    channel.Reset(3, 1500000);
    channel.Settle(3, 1600000);
    EXPECT_TRUE(channel.WaitForMix(10, std::chrono::steady_clock::time_point::max()));
    EXPECT_FALSE(channel.WaitForMix(1000, std::chrono::steady_clock::now()));
}

// On a device a start plays from its first frame however late the device
// comes to it, and says when that frame is heard; until the sound there is
// decoded the device plays nothing of it.
TEST(AudioChannel, AStartOnADevicePlaysFromItsFirstFrame)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Reset(1, 0);
    AudioClock::Stamp stamp { 200000, 1, true, 1, 0 };
    stamp.start = 1;
    stamp.waiting = true;
    clock->Publish(stamp);
    int64_t heard = 0;
    EXPECT_EQ(MixAt(channel, 10, RealTime(int64_t(5e9), int64_t(3e7))).out[0], 0.0f);
    EXPECT_FALSE(clock->HeardAt(1, heard));

    channel.Push(1, 0, kStep, Ramp(5000), 0);
    // Five seconds after the stamp, with 30 ms to the ear.
    Mixed first = MixAt(channel, 10, RealTime(int64_t(5e9), int64_t(3e7)));
    EXPECT_EQ(PlayedFrame(first.out[0]), 200);
    ASSERT_TRUE(clock->HeardAt(1, heard));
    EXPECT_EQ(heard, int64_t(5e9 + 3e7));
    // While the picture waits the sound runs on from there.
    Mixed second = MixAt(channel, 10, RealTime(int64_t(5e9 + 1e7), int64_t(3e7)));
    EXPECT_EQ(PlayedFrame(second.out[0]), 210);
    EXPECT_NEAR(second.offset, 0, 1);
}

} // namespace
} // namespace KOLVO
