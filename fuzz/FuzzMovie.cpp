// Opens bytes as a movie file of the storage tree, through the storage data
// handler, and decodes what it holds: pictures converted to every format a
// movie can draw into, at their own size and scaled, into buffers of the
// player's own and into memory of exactly the picture's size; sound
// resampled for the mixer; and a seek into the middle.
#include "codecs/PixelFormat.h"
#include "core/Platform.h"
#include "media/FFmpegMovie.h"
#include "media/FFmpegStreamDecoder.h"
#include "media/FileMediaSource.h"
#include "storage/Path.h"
#include "storage/StorageRegistration.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace KOLVO;

namespace {

// The movie file of this process, removed at exit.
struct Scratch {
    Scratch()
        : folder(Platform::TemporaryFolder() + "/kolvo-fuzz-movie-" + std::to_string(::getpid()))
    {
        std::filesystem::create_directories(folder);
        RegisterStorageFactories();
        path.Navigate(String::FromUtf8("file" + folder + "/fuzz.mov"));
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    Path path;
};

const Scratch& TheScratch()
{
    static const Scratch scratch;
    return scratch;
}

// Every format a movie can draw into.
const uint32_t kTargets[] = { kPixelFormatRGB565, kPixelFormatRGB555, kPixelFormatRGB888, kPixelFormatBGR888,
    kPixelFormatXRGB8888, kPixelFormatARGB8888, kPixelFormatRGBX8888, kPixelFormatRGBA8888, kPixelFormatXBGR8888,
    kPixelFormatABGR8888, kPixelFormatBGRX8888, kPixelFormatBGRA8888 };

// Picture i goes to one format at its own size into a buffer of the
// player's, and to another, scaled, into memory of exactly the picture's
// size, so that a few pictures try every format both ways.
void ConvertPicture(FFmpegVideoDecoder& decoder, const AVFrame* frame, size_t i)
{
    FFmpegPictureBuffer buffer;
    int own = PixelFormatForCode(kTargets[i % std::size(kTargets)]);
    if (buffer.Allocate(frame->width, frame->height, own))
        decoder.Convert(frame, buffer);
    uint32_t scaled = kTargets[i * 5 % std::size(kTargets)];
    int pitch = 61 * int(BitsPerPixel(scaled) / 8);
    std::vector<uint8_t> exact(size_t(pitch) * 47);
    decoder.Convert(frame, exact.data(), pitch, exact.size(), 61, 47, PixelFormatForCode(scaled));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Scratch& scratch = TheScratch();
    {
        std::ofstream out(scratch.folder + "/fuzz.mov", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    RefPointer<MediaSource> source = FileMediaSource::Open(scratch.path);
    if (!source)
        return 0;
    RefPointer<FFmpegMovie> movie(FFmpegMovie::Load(source.Get(), true));
    if (!movie)
        return 0;
    for (const auto& track : movie->TimelineSource().tracks) {
        if (track.kind == MediaTimeline::Kind::Visual) {
            auto decoder = FFmpegVideoDecoder::Open(movie->Source(), movie->Name(), track.stream);
            if (!decoder)
                continue;
            AVFrame* frame = nullptr;
            int64_t time = 0;
            int64_t duration = 0;
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1 && !decoder->Seek(track.duration / 2))
                    break;
                for (int i = 0; i < 30; ++i) {
                    if (!frame)
                        frame = FFmpegVideoDecoder::NewFrame();
                    if (!decoder->Next(frame, time, duration))
                        break;
                    ConvertPicture(*decoder, frame, size_t(pass * 30 + i));
                }
            }
            FFmpegVideoDecoder::FreeFrame(frame);
        } else {
            auto decoder = FFmpegAudioDecoder::Open(movie->Source(), movie->Name(), track.stream, 44100);
            if (!decoder)
                continue;
            std::vector<float> samples;
            int64_t time = 0;
            for (int i = 0; i < 60 && samples.size() < 44100 * 4; ++i)
                if (!decoder->Next(samples, time))
                    break;
        }
    }
    return 0;
}
