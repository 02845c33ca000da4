#include "media/FFmpegMediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

namespace KOLVO {

namespace {

// The containers titles carry: movies, and sound files beside them. Nothing
// else is probed, so a damaged file cannot lead a demuxer to other files.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,avi,wav,aiff,au,mp3,mpeg,mpegvideo";

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool CanDecode(const AVCodecParameters* parameters)
{
    return avcodec_find_decoder(parameters->codec_id) != nullptr;
}

// No block the libraries ask for may be larger: a picture of 8192 x 8192 at
// four bytes fits, while a damaged file's claim of a chunk of gigabytes (the
// sound containers' text chunks are taken at their word) fails its open.
constexpr size_t kLargestBlock = size_t(256) << 20;

} // namespace

// Damaged files make the decoders talk; their failures reach the callers as
// results instead.
void FFmpegMediaFile::PrepareLibraries()
{
    static const bool prepared = [] {
        av_log_set_level(AV_LOG_QUIET);
        av_max_alloc(kLargestBlock);
        return true;
    }();
    (void)prepared;
}

FFmpegMediaFile::~FFmpegMediaFile()
{
    if (m_format)
        avformat_close_input(&m_format);
}

std::unique_ptr<FFmpegMediaFile> FFmpegMediaFile::Open(MediaSource* source, const std::string& name, std::string* error)
{
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        return nullptr;
    };
    PrepareLibraries();
    std::unique_ptr<FFmpegMediaFile> file(new FFmpegMediaFile);
    file->m_handler = std::make_unique<FFmpegDataHandler>(source);
    if (!file->m_handler->Context())
        return fail("out of memory");

    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return fail("out of memory");
    format->pb = file->m_handler->Context();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    // Media data always comes from the file itself: references to other
    // files are neither followed nor opened.
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    int result = avformat_open_input(&format, name.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
        return fail("not a media file (" + ErrorText(result) + ")");
    file->m_format = format;
    result = avformat_find_stream_info(format, nullptr);
    if (result < 0)
        return fail("damaged media file (" + ErrorText(result) + ")");

    // In a movie file a track may be disabled; the enabled ones carry the
    // default mark. Other files mark none, and then every track counts.
    bool marks[2] = { false, false };
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        int kind = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? 0 : 1;
        if (stream->disposition & AV_DISPOSITION_DEFAULT)
            marks[kind] = true;
    }

    int64_t fileDuration = format->duration != AV_NOPTS_VALUE && format->duration > 0 ? format->duration : 0;
    int64_t longest = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        bool visual = parameters->codec_type == AVMEDIA_TYPE_VIDEO;
        bool audio = parameters->codec_type == AVMEDIA_TYPE_AUDIO;
        if ((!visual && !audio) || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || !CanDecode(parameters)) {
            stream->discard = AVDISCARD_ALL;
            continue;
        }
        if (visual
            && (parameters->width <= 0 || parameters->height <= 0
                || int64_t(parameters->width) * parameters->height > kMaxMoviePixels)) {
            stream->discard = AVDISCARD_ALL;
            continue;
        }
        if (audio && !IsPlayableSound(parameters->sample_rate, parameters->ch_layout.nb_channels)) {
            stream->discard = AVDISCARD_ALL;
            continue;
        }
        Stream info;
        info.index = int(i);
        info.visual = visual;
        info.enabled = !marks[visual ? 0 : 1] || (stream->disposition & AV_DISPOSITION_DEFAULT);
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            info.duration = av_rescale_q(stream->duration, stream->time_base, AVRational { 1, AV_TIME_BASE });
        else
            info.duration = fileDuration;
        info.width = visual ? parameters->width : 0;
        info.height = visual ? parameters->height : 0;
        longest = std::max(longest, info.duration);
        file->m_streams.push_back(info);
    }
    if (file->m_streams.empty())
        return fail("no picture or sound that can be played");
    file->m_duration = fileDuration > 0 ? fileDuration : longest;
    return file;
}

int64_t FFmpegMediaFile::StartTime(int stream) const
{
    if (stream < 0 || unsigned(stream) >= m_format->nb_streams)
        return 0;
    const AVStream* s = m_format->streams[stream];
    if (s->start_time == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(s->start_time, s->time_base, AVRational { 1, AV_TIME_BASE });
}

} // namespace KOLVO
