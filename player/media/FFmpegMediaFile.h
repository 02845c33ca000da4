#pragma once

#include "media/FFmpegDataHandler.h"
#include "media/MediaSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;

namespace KOLVO {

// One demuxer over a media source, with what its streams are. Owned by the
// movie, sound or decoder that opened it; holds the source through its data
// handler.
class FFmpegMediaFile {
public:
    struct Stream {
        int index { -1 };
        bool visual { false };
        // Of a movie file, the enabled tracks only are used.
        bool enabled { true };
        int64_t duration { 0 };
        int width { 0 };
        int height { 0 };
    };

    ~FFmpegMediaFile();
    FFmpegMediaFile(const FFmpegMediaFile&) = delete;
    FFmpegMediaFile& operator=(const FFmpegMediaFile&) = delete;

    // Null with the reason in error when the data is not a media file we can
    // play; name gives the demuxer the file's extension.
    static std::unique_ptr<FFmpegMediaFile> Open(MediaSource* source, const std::string& name, std::string* error);
    // Quiets the libraries and bounds the blocks they take, once for the
    // process; Open does it before the first file.
    static void PrepareLibraries();

    AVFormatContext* Format() const { return m_format; }
    // Microseconds.
    int64_t Duration() const { return m_duration; }
    const std::vector<Stream>& Streams() const { return m_streams; }
    // Source time of the stream's first sample, in microseconds.
    int64_t StartTime(int stream) const;

private:
    FFmpegMediaFile() = default;

    std::unique_ptr<FFmpegDataHandler> m_handler;
    AVFormatContext* m_format { nullptr };
    int64_t m_duration { 0 };
    std::vector<Stream> m_streams;
};

// The largest picture a movie may have; larger ones fail to load.
constexpr int kMaxMoviePixels = 2048 * 2048;

// Sound with rates or channels beyond any real file's is damage; resampling
// it would take unbounded memory.
constexpr bool IsPlayableSound(int sampleRate, int channels)
{
    return sampleRate >= 1000 && sampleRate <= 384000 && channels > 0 && channels <= 16;
}

} // namespace KOLVO
