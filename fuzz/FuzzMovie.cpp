// Opens bytes as a movie through the storage data handler and decodes what
// it holds: pictures converted to the screen format, sound resampled for the
// mixer, and a seek into the middle.
#include "codecs/PixelFormat.h"
#include "media/FFmpegMovie.h"
#include "media/FFmpegStreamDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <vector>

using namespace KOLVO;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The media service silences the libraries; this target runs without it.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    RefPointer<MediaSource> source(new MemoryMediaSource("fuzz.mov", std::vector<uint8_t>(data, data + size)));
    RefPointer<FFmpegMovie> movie(FFmpegMovie::Load(source.Get(), true));
    if (!movie)
        return 0;
    std::vector<uint8_t> pixels(64 * 48 * 4);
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
                    decoder->Convert(frame, pixels.data(), 64 * 4, 64, 48, PixelFormatForCode(kPixelFormatXRGB8888));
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
