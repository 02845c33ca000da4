// Movies of every width from 96 to 130 pixels, made and decoded by the ffmpeg
// program. The libraries' vector code converts pixels in blocks of 8 or 16,
// which once reached past the rows and the memory of these widths and left
// the last columns of others black.
#include "MediaControlTestSupport.h"

#include "support/PosixGuardedMemory.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

namespace KOLVO::Testing {
namespace {

constexpr int kNarrowest = 96;
constexpr int kWidest = 130;
constexpr int kHeight = 16;
constexpr int kFrames = 6;
constexpr int kRate = 24;

struct Variant {
    const char* name;
    const char* codec;
    const char* pixels;
    // The encoder takes widths of multiples of this only.
    int step;
};

const Variant kVariants[] = {
    { "mjpeg420", "mjpeg", "yuvj420p", 1 },
    { "mjpeg422", "mjpeg", "yuvj422p", 1 },
    { "svq1", "svq1", "yuv410p", 1 },
    { "cinepak", "cinepak", "rgb24", 4 },
};

std::vector<int> Widths(const Variant& variant)
{
    std::vector<int> widths;
    for (int width = kNarrowest; width <= kWidest; ++width)
        if (width % variant.step == 0)
            widths.push_back(width);
    return widths;
}

// A variant's movies and the tool's own decode of each, as bytes of 32-bit
// blue-green-red pixels and of 5-6-5 pixels, made on first use for the test
// program.
class SweepMovies {
public:
    static const SweepMovies& Of(const Variant& variant)
    {
        static std::map<std::string, std::unique_ptr<SweepMovies>> made;
        std::unique_ptr<SweepMovies>& movies = made[variant.name];
        if (!movies)
            movies.reset(new SweepMovies(variant));
        return *movies;
    }

    std::string Path(int width, const char* extension) const
    {
        return m_folder / (std::string(m_variant.name) + "-" + std::to_string(width) + extension);
    }

    bool made { false };

private:
    explicit SweepMovies(const Variant& variant)
        : m_variant(variant)
    {
        made = Make();
    }

    static bool Run(const std::string& arguments)
    {
        return std::system(("ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments).c_str()) == 0;
    }

    // One run cuts every width from one test card, one run decodes them all,
    // converting as the player does, pixel for pixel.
    bool Make() const
    {
        std::vector<int> widths = Widths(m_variant);
        std::ostringstream graph, encode, inputs, decode;
        graph << "[0:v]split=" << widths.size();
        for (int width : widths)
            graph << "[s" << width << "]";
        for (size_t i = 0; i < widths.size(); ++i) {
            int width = widths[i];
            graph << ";[s" << width << "]crop=" << width << ":" << kHeight << ":0:0[o" << width << "]";
            encode << " -map '[o" << width << "]' -frames:v " << kFrames << " -c:v " << m_variant.codec << " -pix_fmt "
                   << m_variant.pixels << " '" << Path(width, ".mov") << "'";
            inputs << " -i '" << Path(width, ".mov") << "'";
            for (const char* format : { "bgr0", "rgb565le" })
                decode << " -map " << i << ":v -sws_flags neighbor -f rawvideo -pix_fmt " << format << " '"
                       << Path(width, (std::string(".") + format).c_str()) << "'";
        }
        std::ostringstream card;
        card << "-f lavfi -i testsrc=size=" << kWidest << "x" << kHeight << ":rate=" << kRate;
        return Run(card.str() + " -filter_complex '" + graph.str() + "'" + encode.str())
            && Run(inputs.str().substr(1) + decode.str());
    }

    const Variant& m_variant;
    TempFolder m_folder;
};

class WidthSweepTest : public ManagerMediaTest, public testing::WithParamInterface<Variant> {
protected:
    void SetUp() override
    {
        ManagerMediaTest::SetUp();
        ASSERT_TRUE(SweepMovies::Of(GetParam()).made) << "the ffmpeg program could not make the movies";
    }

    static RefPointer<MediaSource> SourceOf(const std::string& path)
    {
        return RefPointer<MediaSource>(new MemoryMediaSource(String::FromUtf8(path), ReadFile(path)));
    }

    RefPointer<Movie> LoadMovie(int width)
    {
        Movie::LoadArgs args;
        args.source = SourceOf(SweepMovies::Of(GetParam()).Path(width, ".mov"));
        return manager->GetFactory()->CreateAs<Movie>(&args);
    }

    static std::vector<uint8_t> Decoded(int width, const char* format)
    {
        return ReadFile(SweepMovies::Of(GetParam()).Path(width, (std::string(".") + format).c_str()));
    }
};

// Where two pictures first differ, or nothing when they are the same.
std::string FirstDifference(const uint8_t* shown, int pitch, const uint8_t* expected, int width, int bytesPerPixel)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < bytesPerPixel; ++b) {
                // The fourth byte of a 32-bit pixel is not part of the picture.
                if (b == 3)
                    continue;
                if (shown[ptrdiff_t(y) * pitch + x * bytesPerPixel + b]
                    != expected[(y * width + x) * bytesPerPixel + b])
                    return "first at column " + std::to_string(x) + ", row " + std::to_string(y);
            }
    return {};
}

TEST_P(WidthSweepTest, EveryPictureIsTheOneTheToolDecodes)
{
    for (int width : Widths(GetParam())) {
        SCOPED_TRACE(width);
        std::vector<uint8_t> expected = Decoded(width, "bgr0");
        ASSERT_EQ(expected.size(), size_t(width) * kHeight * 4 * kFrames);
        RefPointer<MoviePlayer> player = Make(MoviePlayer::kEmbedded);
        ASSERT_TRUE(player->Append(LoadMovie(width).Get()));
        ASSERT_TRUE(player->Play());
        std::vector<bool> seen(kFrames, false);
        for (int tick = 0; tick < 30; ++tick) {
            Tick(1);
            int frame = std::min(kFrames - 1, int(player->GetPosition()) * kRate / 1000);
            seen[size_t(frame)] = true;
            BitmapInfo info = player->GetBitmap()->GetInfo();
            std::string difference = FirstDifference(
                info.pixels, info.pitch, expected.data() + size_t(frame) * width * kHeight * 4, width, 4);
            ASSERT_EQ(difference, "") << "picture " << frame << " differs";
            // The bitmap is wider by up to three columns; the converters
            // write past the picture, but what they leave there is not shown.
            for (int y = 0; y < int(info.height); ++y)
                for (int x = width; x < int(info.width); ++x)
                    ASSERT_EQ(info.pixels[ptrdiff_t(y) * info.pitch + x * 4], 0) << "column " << x << ", row " << y;
        }
        EXPECT_EQ(seen, std::vector<bool>(kFrames, true));
    }
}

// Into memory of the caller's, of exactly the picture's rows, in both
// screen depths; a write past it stops the test.
TEST_P(WidthSweepTest, ConversionKeepsInsideTheCallersMemory)
{
    struct Depth {
        uint32_t code;
        const char* format;
        int bytes;
    };
    for (const Depth& depth :
        { Depth { kPixelFormatXRGB8888, "bgr0", 4 }, Depth { kPixelFormatRGB565, "rgb565le", 2 } })
        for (int width : Widths(GetParam())) {
            SCOPED_TRACE(std::to_string(width) + " " + depth.format);
            std::vector<uint8_t> expected = Decoded(width, depth.format);
            RefPointer<MediaSource> source = SourceOf(SweepMovies::Of(GetParam()).Path(width, ".mov"));
            auto decoder = FFmpegVideoDecoder::Open(source.Get(), "movie.mov", 0);
            ASSERT_TRUE(decoder && decoder->Seek(0));
            AVFrame* frame = FFmpegVideoDecoder::NewFrame();
            int64_t time = 0, duration = 0;
            ASSERT_TRUE(decoder->Next(frame, time, duration));
            int pitch = width * depth.bytes;
            GuardedMemory memory(size_t(pitch) * kHeight);
            EXPECT_TRUE(decoder->Convert(
                frame, memory.data(), pitch, memory.size(), width, kHeight, PixelFormatForCode(depth.code)));
            FFmpegVideoDecoder::FreeFrame(frame);
            EXPECT_EQ(FirstDifference(memory.data(), pitch, expected.data(), width, depth.bytes), "");
        }
}

INSTANTIATE_TEST_SUITE_P(Movies, WidthSweepTest, testing::ValuesIn(kVariants),
    [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

} // namespace
} // namespace KOLVO::Testing
