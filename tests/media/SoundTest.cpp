/*
 * Plays short sound fixtures through SoundPlayer and checks what it reports about position, end,
 * looping, rate and volume. Open builds the player through the object factory, and Frames then
 * moves the clock, so nothing advances between two checks unless a test asks for it. One frame
 * counts as 10 ms of sound at normal rate: 30 frames bring the position to 300.
 */
#include "MediaTestSupport.h"

#include "core/ObjectFactory.h"
#include "media/FFmpegSound.h"
#include "media/SoundPlayer.h"

namespace KOLVO::Testing {
namespace {

class SoundTest : public MediaTest {
protected:
    RefPointer<SoundPlayer> Open(const std::string& name, bool streamed = false)
    {
        SoundPlayer::LoadArgs args;
        args.source = FixtureSource(name);
        args.streamed = streamed;
        return GetObjectFactory()->CreateAs<SoundPlayer>(&args);
    }
};

TEST_F(SoundTest, TransportPlaysToTheEndAndStopsThere)
{
    RefPointer<SoundPlayer> sound = Open("pcm16.wav");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetDuration(), 500u);
    EXPECT_TRUE(sound->IsAtBeginning());
    EXPECT_FALSE(sound->IsAtEnd());
    ASSERT_TRUE(sound->Play());
    Frames(30);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->GetPosition(), 300u);
    EXPECT_TRUE(sound->Pause());
    Frames(10);
    EXPECT_EQ(sound->GetPosition(), 300u);
    sound->Play();
    // 300 + 25 * 10 would be 550, past the 500 of the duration, so playback must stop by itself
    // and hold the position at 500.
    Frames(25);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(sound->IsAtEnd());
    EXPECT_EQ(sound->GetPosition(), 500u);

    EXPECT_TRUE(sound->Stop());
    EXPECT_TRUE(sound->IsAtBeginning());
    EXPECT_TRUE(sound->GoToEnd());
    EXPECT_TRUE(sound->IsAtEnd());
    // A position past the end is accepted and cut to the duration, not refused.
    EXPECT_TRUE(sound->SetPosition(9999));
    EXPECT_EQ(sound->GetPosition(), 500u);
}

TEST_F(SoundTest, LoopingSoundsPlayForEver)
{
    RefPointer<SoundPlayer> sound = Open("ima4.aiff", true);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->IsLooping());
    ASSERT_TRUE(sound->SetLooping(true));
    EXPECT_TRUE(sound->IsLooping());
    sound->Play();
    Frames(300);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_LT(sound->GetPosition(), sound->GetDuration());
}

TEST_F(SoundTest, RatesAndVolumes)
{
    RefPointer<SoundPlayer> sound = Open("pcm16.aiff");
    ASSERT_TRUE(sound);
    // A refused rate must leave the old one in force.
    EXPECT_FALSE(sound->SetRate(-1));
    EXPECT_EQ(sound->GetRate(), 1.0f);
    ASSERT_TRUE(sound->SetRate(0.5f));
    EXPECT_EQ(sound->GetRate(), 0.5f);
    sound->Play();
    // 60 frames * 10 ms at half rate give 300.
    Frames(60);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->GetPosition(), 300u);

    struct Case {
        uint32_t set;
        uint32_t get;
    };
    for (Case c : { Case { 0, 0 }, Case { 100, 100 }, Case { 255, 255 }, Case { 1, 1 } }) {
        EXPECT_TRUE(sound->SetVolume(c.set));
        EXPECT_EQ(sound->GetVolume(), c.get) << c.set;
    }
}

TEST_F(SoundTest, TheFactoryTakesOnlyItsOwnArguments)
{
    ObjectFactoryArgs other;
    EXPECT_FALSE(GetObjectFactory()->CreateAs<SoundPlayer>(&other));
    SoundPlayer::LoadArgs none;
    // The right type of arguments is not enough: without a source there is nothing to open.
    EXPECT_FALSE(GetObjectFactory()->CreateAs<SoundPlayer>(&none));
}

} // namespace
} // namespace KOLVO::Testing
