#pragma once

#include "app/RunSettings.h"
#include "codecs/PixelFormat.h"
#include "core/Clock.h"
#include "core/ObjectRegistry.h"
#include "media/FFmpegMovie.h"
#include "media/FFmpegPlayback.h"
#include "media/FFmpegStreamDecoder.h"
#include "media/FFmpegTechnology.h"
#include "media/MediaRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KOLVO::Testing {

inline std::vector<uint8_t> FixtureBytes(const std::string& name)
{
    return ReadFile(SourcePath("tests/media/fixtures/" + name));
}

inline RefPointer<MediaSource> FixtureSource(const std::string& name)
{
    return RefPointer<MediaSource>(new MemoryMediaSource(String::FromUtf8(name), FixtureBytes(name)));
}

inline RefPointer<FFmpegMovie> LoadFixture(const std::string& name, bool streamed = true)
{
    return RefPointer<FFmpegMovie>(FFmpegMovie::Load(FixtureSource(name).Get(), streamed));
}

// The media service on a fixed clock that the test moves a frame at a time,
// waiting for pictures as a run on a fixed clock does.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunSettings::Current().headless = true;
        SetClock(&Clock());
        ASSERT_TRUE(RegisterMediaService());
        m_technology = FFmpegTechnology::Current();
        ASSERT_NE(m_technology, nullptr);
        FFmpegPlayback::SetWaitForPictures(true);
    }

    void TearDown() override { SetClock(nullptr); }

    // As the application ticks: the start of the frame, when the sound
    // since the frame before is mixed, then the frame's observers.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Clock().Advance(kFrameMilliseconds);
            m_technology->FrameStarting();
            m_technology->Update();
        }
    }

    // The service lives for the whole program and remembers the clock's last
    // reading, so every test moves one clock on.
    static FixedClock& Clock()
    {
        static FixedClock clock { 1000 };
        return clock;
    }

    FFmpegTechnology* m_technology { nullptr };
};

// A playback of a time line drawing 32-bit pictures into a buffer of its own.
class PictureProbe {
public:
    PictureProbe(FFmpegTechnology& technology, int width, int height)
        : m_width(width)
        , m_height(height)
        , m_pixels(size_t(width) * height, 0)
        , m_technology(technology)
    {
        playback = std::make_unique<FFmpegPlayback>(technology.Mixer(), &FFmpegMovieMaterial);
        FFmpegPlayback::Picture picture { width, height, PixelFormatForCode(kPixelFormatXRGB8888) };
        playback->SetPicture(picture, [this](FFmpegPictureBuffer& shown) {
            for (int y = 0; y < m_height; ++y)
                std::memcpy(
                    &m_pixels[size_t(y) * m_width], shown.Pixels() + ptrdiff_t(y) * shown.Pitch(), size_t(m_width) * 4);
        });
        technology.AddPlayback(playback.get());
    }
    ~PictureProbe() { m_technology.RemovePlayback(playback.get()); }

    uint32_t Pixel(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    // The grey level of the first pixel: the frame number times 20 in the
    // numbered fixtures.
    int Grey() const { return int(Pixel(0, 0) & 0xFF); }

    std::unique_ptr<FFmpegPlayback> playback;

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    FFmpegTechnology& m_technology;
};

} // namespace KOLVO::Testing
