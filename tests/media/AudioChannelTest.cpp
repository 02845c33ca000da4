#include "media/AudioChannel.h"

#include <gtest/gtest.h>

#include <vector>

namespace KOLVO {
namespace {

constexpr int kRate = 1000;
constexpr double kStep = 1e6 / kRate;

// A block whose frame i holds the value i / 10000 in both channels, so the
// mixed output tells which frame was played.
std::vector<float> Ramp(int count)
{
    std::vector<float> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(float(i) / 10000.0f);
        frames.push_back(float(i) / 10000.0f);
    }
    return frames;
}

int PlayedFrame(float value)
{
    return int(value * 10000.0f + 0.5f);
}

struct Mixed {
    std::vector<float> out;
    double offset;
};

Mixed MixAt(AudioChannel& channel, int count, int64_t now)
{
    Mixed mixed { std::vector<float>(size_t(count) * 2, 0.0f), 0 };
    channel.MixInto(mixed.out.data(), count, { now, 0 });
    mixed.offset = channel.LastOffset();
    return mixed;
}

TEST(AudioChannel, PlaysTheSoundThatBelongsToThePicture)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Push(0, kStep, Ramp(5000), 0);
    // The picture is at 1 s: the frame played is the thousandth.
    clock->Publish({ 1000000, 1, true, 1, 0 });
    Mixed first = MixAt(channel, 100, 0);
    EXPECT_EQ(PlayedFrame(first.out[0]), 1000);
    EXPECT_EQ(PlayedFrame(first.out[198]), 1099);

    // Within the tolerance the sound plays on without a jump.
    clock->Publish({ 1105000, 1, true, 1, 0 });
    Mixed second = MixAt(channel, 10, 0);
    EXPECT_EQ(PlayedFrame(second.out[0]), 1100);
    EXPECT_NEAR(second.offset, -5000, 1);

    // Beyond it the sound jumps to the picture.
    clock->Publish({ 2000000, 1, true, 1, 0 });
    Mixed third = MixAt(channel, 10, 0);
    EXPECT_EQ(PlayedFrame(third.out[0]), 2000);
    EXPECT_NEAR(third.offset, 0, 1);
}

TEST(AudioChannel, ExtrapolatesFromTheLastStampAndHonoursGain)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Push(0, kStep, Ramp(5000), 0);
    // Stamped at 0 s, mixed 50 ms later with 30 ms of device latency.
    clock->Publish({ 0, 1, true, 0.5f, 0 });
    std::vector<float> out(20, 0.0f);
    channel.MixInto(out.data(), 10, { 50000000, 30000000 });
    EXPECT_EQ(PlayedFrame(out[0] * 2), 80);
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
        { "muted", { 1000000, 1, true, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<AudioClock>();
        AudioChannel channel(clock, kRate);
        channel.Push(0, kStep, Ramp(5000), 0);
        clock->Publish(c.stamp);
        Mixed mixed = MixAt(channel, 50, 0);
        for (float value : mixed.out)
            ASSERT_EQ(value, 0.0f);
    }
}

TEST(AudioChannel, DropsBlocksThePictureHasPassed)
{
    auto clock = std::make_shared<AudioClock>();
    AudioChannel channel(clock, kRate);
    channel.Push(0, kStep, Ramp(1000), 0);
    channel.Push(1000000, kStep, Ramp(1000), 0);
    EXPECT_DOUBLE_EQ(channel.BufferedEnd(), 2000000);
    // A third block pushed while the picture is at 1.5 s drops the first.
    channel.Push(2000000, kStep, Ramp(1000), 1500000);
    clock->Publish({ 500000, 1, true, 1, 0 });
    Mixed mixed = MixAt(channel, 10, 0);
    EXPECT_EQ(mixed.out[0], 0.0f);
    channel.Clear(0);
    EXPECT_DOUBLE_EQ(channel.BufferedEnd(), 0);
}

} // namespace
} // namespace KOLVO
