/*
 * Reads one stream of a media file and decodes it into pictures or stereo float sound. The shared
 * base opens the file and codec, seeks, and pulls frames one at a time into m_frame; the video and
 * audio decoders build their Next on that and give times in microseconds from the stream's start.
 * Pictures are then converted to the size and format of a target, while sound passes through a
 * resampler that holds some samples back between calls. Once the stream has ended, only a Seek
 * makes it deliver again.
 */
#include "media/FFmpegStreamDecoder.h"

#include "codecs/PixelFormat.h"
#include "render/BlitRows.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace KOLVO {

namespace {

constexpr AVRational kMicroseconds { 1, 1000000 };
// Damaged packets are passed over, but not without end.
constexpr int kMaxBadPackets = 64;

} // namespace

// The library's free functions accept null, so a stream whose opening failed halfway is released
// the same way, as long as the members start as null.
FFmpegStreamDecoder::~FFmpegStreamDecoder()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
}

bool FFmpegStreamDecoder::OpenStream(MediaSource* source, const std::string& name, int stream)
{
    m_file = FFmpegMediaFile::Open(source, name, nullptr);
    if (!m_file)
        return false;
    AVFormatContext* format = m_file->Format();
    if (stream < 0 || unsigned(stream) >= format->nb_streams)
        return false;
    // The demuxer drops the packets of other streams early. This is set on the open file itself,
    // so m_file serves this one stream.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = int(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    m_stream = stream;
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    m_codec = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_codec || !m_frame || !m_packet)
        return false;
    if (avcodec_parameters_to_context(m_codec, parameters) < 0)
        return false;
    // The worker is the decoding thread; one per stream keeps it light and
    // the results the same on every run.
    m_codec->thread_count = 1;
    // The limits must be set before avcodec_open2. The codec refuses pictures with more pixels
    // than this instead of allocating them.
    m_codec->max_pixels = kMaxMoviePixels;
    m_codec->pkt_timebase = format->streams[stream]->time_base;
    if (avcodec_open2(m_codec, codec, nullptr) < 0)
        return false;
    // FrameTime subtracts this and Seek adds it, so callers count from 0 even when the file's own
    // stamps begin elsewhere.
    m_start = m_file->StartTime(stream);
    // This reads past the stream's first packet and drops its pictures, so a Seek has to come
    // before Next if the first picture is wanted.
    if (m_codec->codec_type == AVMEDIA_TYPE_VIDEO)
        PrimePalette();
    return true;
}

void FFmpegStreamDecoder::PrimePalette()
{
    // Indexed pictures get their palette with the stream's first packet only,
    // and a seek would lose it; the decoder keeps it once it has seen it.
    for (int tries = 0; tries < 256; ++tries) {
        if (av_read_frame(m_file->Format(), m_packet) < 0)
            return;
        bool ours = m_packet->stream_index == m_stream;
        // The pictures are thrown away; only what the decoder remembers from the packet matters
        // here.
        if (ours && avcodec_send_packet(m_codec, m_packet) >= 0)
            while (avcodec_receive_frame(m_codec, m_frame) == 0)
                av_frame_unref(m_frame);
        av_packet_unref(m_packet);
        if (ours)
            return;
    }
}

// Goes to a key frame at or before the time where the file allows it, so the first frames decoded
// afterwards may be earlier than asked for.
bool FFmpegStreamDecoder::Seek(int64_t time)
{
    if (!m_codec)
        return false;
    AVFormatContext* format = m_file->Format();
    AVStream* stream = format->streams[m_stream];
    // Rounded down, so that the key frame found is never after the time.
    int64_t target = av_rescale_q_rnd(time + m_start, kMicroseconds, stream->time_base, AV_ROUND_DOWN);
    if (av_seek_frame(format, m_stream, target, AVSEEK_FLAG_BACKWARD) < 0) {
        // Some files only seek by bytes; from the start always works.
        if (avformat_seek_file(format, m_stream, INT64_MIN, 0, 0, 0) < 0
            && av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) < 0)
            return false;
    }
    // Drops frames held from the old place, and lets a decoder that was drained take packets
    // again. The two flags must be cleared with it, or DecodeFrame would go on reporting the end.
    avcodec_flush_buffers(m_codec);
    m_draining = false;
    m_ended = false;
    m_nextTime = 0;
    return true;
}

// Asks the decoder for a frame first and feeds it a packet only when it has none ready, since one
// packet can give no frame, one or several. The result stays in m_frame until the next call.
bool FFmpegStreamDecoder::DecodeFrame()
{
    if (!m_codec || m_ended)
        return false;
    // Counts failed receives and failed sends together, afresh for each call; the 65th ends the
    // stream.
    int bad = 0;
    for (;;) {
        int result = avcodec_receive_frame(m_codec, m_frame);
        if (result == 0)
            return true;
        if (result == AVERROR_EOF || (result != AVERROR(EAGAIN) && m_draining)) {
            m_ended = true;
            return false;
        }
        if (result != AVERROR(EAGAIN) && ++bad > kMaxBadPackets) {
            m_ended = true;
            return false;
        }
        // No packets are left to feed, so a decoder that still asks for one is finished. Without
        // this the loop would try to read past the end again and again.
        if (m_draining) {
            m_ended = true;
            return false;
        }
        // Feed one packet of our stream.
        for (;;) {
            result = av_read_frame(m_file->Format(), m_packet);
            if (result < 0) {
                // The end, or data that stops early: decode what is held.
                m_draining = true;
                // A null packet starts draining: the next rounds receive the frames still held,
                // then AVERROR_EOF.
                avcodec_send_packet(m_codec, nullptr);
                break;
            }
            if (m_packet->stream_index != m_stream) {
                av_packet_unref(m_packet);
                continue;
            }
            result = avcodec_send_packet(m_codec, m_packet);
            // The decoder keeps its own reference to the data it needs, so the packet can be
            // released whether or not it was accepted.
            av_packet_unref(m_packet);
            if (result < 0 && result != AVERROR(EAGAIN) && ++bad > kMaxBadPackets) {
                m_ended = true;
                return false;
            }
            break;
        }
    }
}

// Stamp 300 at a time base of 1/600 is 500000 microseconds; with a start of 100000 the frame's
// time is 400000. A frame without a stamp is taken to follow directly on the one before.
int64_t FFmpegStreamDecoder::FrameTime()
{
    int64_t pts = m_frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
        return m_nextTime;
    return av_rescale_q(pts, m_file->Format()->streams[m_stream]->time_base, kMicroseconds) - m_start;
}

FFmpegVideoDecoder::~FFmpegVideoDecoder()
{
    sws_freeContext(m_scaler);
}

std::unique_ptr<FFmpegVideoDecoder> FFmpegVideoDecoder::Open(MediaSource* source, const std::string& name, int stream)
{
    std::unique_ptr<FFmpegVideoDecoder> decoder(new FFmpegVideoDecoder);
    // The codec is looked at only after OpenStream succeeded, as it may be null otherwise.
    if (!decoder->OpenStream(source, name, stream) || decoder->m_codec->codec_type != AVMEDIA_TYPE_VIDEO)
        return nullptr;
    return decoder;
}

// Gives the next usable picture with its time and length. The caller's frame is emptied first, so
// it holds nothing when this returns false.
bool FFmpegVideoDecoder::Next(AVFrame* frame, int64_t& time, int64_t& duration)
{
    av_frame_unref(frame);
    for (;;) {
        if (!DecodeFrame())
            return false;
        if (m_frame->width <= 0 || m_frame->height <= 0 || m_frame->format < 0) {
            av_frame_unref(m_frame);
            continue;
        }
        break;
    }
    time = FrameTime();
    AVStream* stream = m_file->Format()->streams[m_stream];
    // The length comes from the packet, else from the average frame rate (25 per second gives
    // 40000), else it is a fifteenth of a second, 66666. It is never 0, so m_nextTime moves on for
    // pictures without stamps.
    duration = m_frame->pkt_duration > 0 ? av_rescale_q(m_frame->pkt_duration, stream->time_base, kMicroseconds) : 0;
    if (duration <= 0 && stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        duration = av_rescale_q(1, av_inv_q(stream->avg_frame_rate), kMicroseconds);
    if (duration <= 0)
        duration = 1000000 / 15;
    m_nextTime = time + duration;
    // Hands over the picture without copying it and leaves m_frame blank, so everything read from
    // m_frame must come before.
    av_frame_move_ref(frame, m_frame);
    return true;
}

AVFrame* FFmpegVideoDecoder::NewFrame()
{
    return av_frame_alloc();
}

// Only the local copy of the pointer is cleared; the caller must not use its own again.
void FFmpegVideoDecoder::FreeFrame(AVFrame* frame)
{
    av_frame_free(&frame);
}

namespace {

// Period codecs mostly decode to packed 24-bit RGB, and the screen is 32-bit;
// the library's general path is several times slower than this loop.
bool ConvertRGB24To32(const AVFrame* frame, uint8_t* pixels, int pitch, int format)
{
    if (frame->format != AV_PIX_FMT_RGB24 || (format != AV_PIX_FMT_BGR0 && format != AV_PIX_FMT_BGRA))
        return false;
    // Row offsets are signed, so pictures stored bottom up, with a negative linesize, are read
    // correctly.
    const BlitRows& rows = *BlitRowsFor(FastestSimdPath());
    for (int y = 0; y < frame->height; ++y)
        rows.rgb24To32(reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y) * pitch),
            frame->data[0] + ptrdiff_t(y) * frame->linesize[0], frame->width);
    return true;
}

} // namespace

bool FFmpegVideoDecoder::Convert(const AVFrame* frame, FFmpegPictureBuffer& target)
{
    return Convert(
        frame, target.Pixels(), target.Pitch(), target.Capacity(), target.Width(), target.Height(), target.Format());
}

// Takes the cheapest way that fits: the direct loop for an equal size, the scaler straight into
// the target, or the scaler into m_scratch with a copy after it. False means the arguments did not
// fit or a step failed.
bool FFmpegVideoDecoder::Convert(
    const AVFrame* frame, uint8_t* pixels, int pitch, size_t capacity, int width, int height, int format)
{
    if (!frame->data[0] || !pixels || width <= 0 || height <= 0 || format < 0 || pitch <= 0)
        return false;
    int rowBytes = av_image_get_linesize(AVPixelFormat(format), width, 0);
    // The last row needs only its own bytes, not a full pitch: 100 by 50 pixels of 24 bits at a
    // pitch of 304 need 304 * 49 + 300 = 15196 bytes.
    if (rowBytes <= 0 || pitch < rowBytes || capacity < size_t(pitch) * size_t(height - 1) + size_t(rowBytes))
        return false;
    if (frame->width == width && frame->height == height && ConvertRGB24To32(frame, pixels, pitch, format))
        return true;
    if (FFmpegPictureLayout::Holds(pixels, pitch, capacity, width, height, format))
        return Scale(frame, pixels, pitch, width, height, format);
    if (!m_scratch.Allocate(width, height, format)
        || !Scale(frame, m_scratch.Pixels(), m_scratch.Pitch(), width, height, format))
        return false;
    // Copies just the picture's bytes of each row, so whatever lies between the target's rows
    // stays untouched.
    for (int y = 0; y < height; ++y)
        std::memcpy(
            pixels + ptrdiff_t(y) * pitch, m_scratch.Pixels() + ptrdiff_t(y) * m_scratch.Pitch(), size_t(rowBytes));
    return true;
}

bool FFmpegVideoDecoder::Scale(const AVFrame* frame, uint8_t* pixels, int pitch, int width, int height, int format)
{
    // Returns the same scaler while sizes and formats stay the same, and otherwise frees it and
    // makes another, so the result must replace m_scaler.
    m_scaler = sws_getCachedContext(m_scaler, frame->width, frame->height, AVPixelFormat(frame->format), width, height,
        AVPixelFormat(format), SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    // Only the first plane is given, so the target format has to be a packed one.
    uint8_t* planes[4] = { pixels, nullptr, nullptr, nullptr };
    int pitches[4] = { pitch, 0, 0, 0 };
    return sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches) == height;
}

FFmpegAudioDecoder::~FFmpegAudioDecoder()
{
    swr_free(&m_resampler);
    av_freep(&m_output);
}

std::unique_ptr<FFmpegAudioDecoder> FFmpegAudioDecoder::Open(
    MediaSource* source, const std::string& name, int stream, int outputRate)
{
    std::unique_ptr<FFmpegAudioDecoder> decoder(new FFmpegAudioDecoder);
    if (outputRate <= 0 || !decoder->OpenStream(source, name, stream)
        || decoder->m_codec->codec_type != AVMEDIA_TYPE_AUDIO)
        return nullptr;
    decoder->m_outputRate = outputRate;
    return decoder;
}

// Makes the resampler fit the frame in m_frame, and rebuilds it when rate, sample format or
// channels change within a stream. After a failure m_resampler is null, so the next frame tries
// again.
bool FFmpegAudioDecoder::Configure()
{
    // The channel count goes above the speaker mask: plain stereo, with 2 channels and mask 3,
    // gives 0x200000003.
    uint64_t layoutHash = uint64_t(m_frame->ch_layout.nb_channels) << 32 ^ m_frame->ch_layout.u.mask;
    if (m_resampler && m_inputRate == m_frame->sample_rate && m_inputFormat == m_frame->format
        && m_inputLayoutHash == layoutHash)
        return true;
    swr_free(&m_resampler);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout input;
    if (av_channel_layout_copy(&input, &m_frame->ch_layout) < 0)
        return false;
    // Only the number of channels is known here, so the library's usual layout for that number is
    // taken.
    if (input.order == AV_CHANNEL_ORDER_UNSPEC) {
        int channels = input.nb_channels;
        av_channel_layout_uninit(&input);
        av_channel_layout_default(&input, channels);
    }
    int result = swr_alloc_set_opts2(&m_resampler, &stereo, AV_SAMPLE_FMT_FLT, m_outputRate, &input,
        AVSampleFormat(m_frame->format), m_frame->sample_rate, 0, nullptr);
    // Read before the layout is released, which clears the count.
    bool mono = input.nb_channels == 1;
    av_channel_layout_uninit(&input);
    // The library would lower a mono sound by 3 dB on each side; a mono
    // sound was played as it is on both.
    const double both[2] = { 1.0, 1.0 };
    // The matrix must be set before swr_init. Its two rows feed the one input channel to left and
    // right at full strength.
    if (result >= 0 && mono)
        result = swr_set_matrix(m_resampler, both, 1);
    if (result < 0 || swr_init(m_resampler) < 0) {
        swr_free(&m_resampler);
        return false;
    }
    m_inputRate = m_frame->sample_rate;
    m_inputFormat = m_frame->format;
    m_inputLayoutHash = layoutHash;
    return true;
}

// Appends to samples without clearing them; time belongs to the first sample appended. It can
// return true with nothing added, when the resampler keeps everything back.
bool FFmpegAudioDecoder::Next(std::vector<float>& samples, int64_t& time)
{
    for (;;) {
        if (!DecodeFrame())
            return false;
        if (m_frame->nb_samples <= 0 || !IsPlayableSound(m_frame->sample_rate, m_frame->ch_layout.nb_channels)
            || !Configure()) {
            av_frame_unref(m_frame);
            continue;
        }
        break;
    }
    // Samples held from earlier frames come out first, so the sound starts that much before this
    // frame: 1000 held microseconds put a frame at 500000 back to 499000. It must be asked before
    // swr_convert changes it.
    int64_t delay = swr_get_delay(m_resampler, 1000000);
    time = FrameTime() - delay;
    // Widened before multiplying, as 4096 samples times 1000000 overflow 32 bits.
    m_nextTime = FrameTime() + int64_t(m_frame->nb_samples) * 1000000 / m_frame->sample_rate;
    int capacity = swr_get_out_samples(m_resampler, m_frame->nb_samples);
    if (capacity <= 0 || !Reserve(capacity))
        return true;
    uint8_t* out[1] = { m_output };
    int made = swr_convert(
        m_resampler, out, capacity, const_cast<const uint8_t**>(m_frame->extended_data), m_frame->nb_samples);
    if (made > 0) {
        // The count is in sample pairs, so there are two floats for each.
        const float* first = reinterpret_cast<const float*>(m_output);
        samples.insert(samples.end(), first, first + size_t(made) * 2);
    }
    return true;
}

// Grows the buffer but never shrinks it, and does not keep its contents. The size is set to 0
// first, so a failed allocation is not taken for room.
bool FFmpegAudioDecoder::Reserve(int frames)
{
    if (frames <= m_outputFrames)
        return true;
    av_freep(&m_output);
    m_outputFrames = 0;
    if (av_samples_alloc(&m_output, nullptr, 2, frames, AV_SAMPLE_FMT_FLT, 0) < 0)
        return false;
    m_outputFrames = frames;
    return true;
}

// Appends what the resampler still holds, for use at the end of the sound or before a jump.
void FFmpegAudioDecoder::Drain(std::vector<float>& samples)
{
    if (!m_resampler)
        return;
    int capacity = swr_get_out_samples(m_resampler, 0);
    if (capacity <= 0) {
        swr_free(&m_resampler);
        return;
    }
    size_t base = samples.size();
    // Makes room for the most that can come, then cuts back to what did: 200 floats with room for
    // 50 pairs grow to 300, and 32 pairs made leave 264.
    samples.resize(base + size_t(capacity) * 2);
    uint8_t* out[1] = { reinterpret_cast<uint8_t*>(samples.data() + base) };
    int made = swr_convert(m_resampler, out, capacity, nullptr, 0);
    samples.resize(base + size_t(made > 0 ? made : 0) * 2);
    // Sound decoded after this starts afresh.
    swr_free(&m_resampler);
}

// Gives 0 before the first frame and after Drain, when there is no resampler.
int64_t FFmpegAudioDecoder::HeldMicroseconds() const
{
    return m_resampler ? swr_get_delay(m_resampler, 1000000) : 0;
}

// An XRGB word has blue in its lowest byte, so memory holds B, G, R and the unused byte, which the
// library calls BGR0.
int PixelFormatForCode(uint32_t code)
{
    // Codes name channels from the top bit of a little-endian word down, so
    // the byte order in memory is the reverse.
    switch (code) {
    // The library names 16-bit formats by the word as well, so these keep their order.
    case kPixelFormatRGB565:
        return AV_PIX_FMT_RGB565LE;
    case kPixelFormatRGB555:
        return AV_PIX_FMT_RGB555LE;
    case kPixelFormatRGB888:
        return AV_PIX_FMT_BGR24;
    case kPixelFormatBGR888:
        return AV_PIX_FMT_RGB24;
    case kPixelFormatXRGB8888:
        return AV_PIX_FMT_BGR0;
    case kPixelFormatARGB8888:
        return AV_PIX_FMT_BGRA;
    case kPixelFormatRGBX8888:
        return AV_PIX_FMT_0BGR;
    case kPixelFormatRGBA8888:
        return AV_PIX_FMT_ABGR;
    case kPixelFormatXBGR8888:
        return AV_PIX_FMT_RGB0;
    case kPixelFormatABGR8888:
        return AV_PIX_FMT_RGBA;
    case kPixelFormatBGRX8888:
        return AV_PIX_FMT_0RGB;
    case kPixelFormatBGRA8888:
        return AV_PIX_FMT_ARGB;
    default:
        // This value is negative, and Convert refuses it as a target format.
        return AV_PIX_FMT_NONE;
    }
}

} // namespace KOLVO
