#pragma once

#include "media/FFmpegMediaFile.h"
#include "media/FFmpegPictureBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace KOLVO {

// Decodes one stream of a media file from a given time, with a demuxer of
// its own. Owned by the playback worker that reads it; not thread-safe.
class FFmpegStreamDecoder {
public:
    virtual ~FFmpegStreamDecoder();
    FFmpegStreamDecoder(const FFmpegStreamDecoder&) = delete;
    FFmpegStreamDecoder& operator=(const FFmpegStreamDecoder&) = delete;

    // Goes to the last key frame at or before the source time (microseconds
    // from the stream's start).
    bool Seek(int64_t time);

protected:
    FFmpegStreamDecoder() = default;
    bool OpenStream(MediaSource* source, const std::string& name, int stream);
    void PrimePalette();
    // The next decoded frame into m_frame; false at the end or on damage
    // that cannot be passed over.
    bool DecodeFrame();
    // Source time of m_frame in microseconds; frames without a time follow
    // the previous one.
    int64_t FrameTime();

    std::unique_ptr<FFmpegMediaFile> m_file;
    int m_stream { -1 };
    AVCodecContext* m_codec { nullptr };
    AVFrame* m_frame { nullptr };
    AVPacket* m_packet { nullptr };
    int64_t m_start { 0 };
    int64_t m_nextTime { 0 };
    bool m_draining { false };
    bool m_ended { false };
};

// Pictures, converted to a target size and pixel format.
class FFmpegVideoDecoder : public FFmpegStreamDecoder {
public:
    ~FFmpegVideoDecoder() override;
    static std::unique_ptr<FFmpegVideoDecoder> Open(MediaSource* source, const std::string& name, int stream);

    // Moves the next picture into frame; time and duration in microseconds
    // of source time.
    bool Next(AVFrame* frame, int64_t& time, int64_t& duration);
    // Pictures for Next, for callers that do not include the libraries.
    static AVFrame* NewFrame();
    static void FreeFrame(AVFrame* frame);
    // Converts a picture of this stream to the size and format the buffer
    // was allocated for.
    bool Convert(const AVFrame* frame, FFmpegPictureBuffer& target);
    // Converts into memory of the caller's, of which capacity bytes from
    // pixels on may be written; format is an AVPixelFormat. Memory that is
    // not laid out as the libraries write it is filled through a buffer of
    // the decoder's own, so nothing past the rows' pixels is touched.
    bool Convert(const AVFrame* frame, uint8_t* pixels, int pitch, size_t capacity, int width, int height, int format);

private:
    bool Scale(const AVFrame* frame, uint8_t* pixels, int pitch, int width, int height, int format);

    SwsContext* m_scaler { nullptr };
    FFmpegPictureBuffer m_scratch;
};

// Sound, resampled to interleaved stereo float at a given rate; a mono
// sound plays at full level on both sides.
class FFmpegAudioDecoder : public FFmpegStreamDecoder {
public:
    ~FFmpegAudioDecoder() override;
    static std::unique_ptr<FFmpegAudioDecoder> Open(
        MediaSource* source, const std::string& name, int stream, int outputRate);

    // Appends the next block of frames (two floats each) to samples; time is
    // the source time of its first frame.
    bool Next(std::vector<float>& samples, int64_t& time);
    // After the last block: appends the frames the resampler still holds,
    // which follow that block; what is decoded next starts afresh.
    void Drain(std::vector<float>& samples);
    // Source microseconds of sound the resampler holds; after a seek they
    // come out first, ahead of the sound from the new time.
    int64_t HeldMicroseconds() const;
    int OutputRate() const { return m_outputRate; }

private:
    bool Configure();
    // Room for frames of output, as the library allocates sample buffers.
    bool Reserve(int frames);

    SwrContext* m_resampler { nullptr };
    uint8_t* m_output { nullptr };
    int m_outputFrames { 0 };
    int m_outputRate { 0 };
    int m_inputRate { 0 };
    int m_inputFormat { -1 };
    uint64_t m_inputLayoutHash { 0 };
};

// The AVPixelFormat that lays pixels out as the pixel-format code says, or
// -1 (AV_PIX_FMT_NONE) for codes a movie cannot draw into.
int PixelFormatForCode(uint32_t code);

} // namespace KOLVO
