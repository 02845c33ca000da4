// Whether the player's media back end has what titles play, in place of a
// check of the installed QuickTime version.
#include "LauncherSystem.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace KOLVO {

bool FFmpegMediaWorks(std::string& reason)
{
    // The libraries found at run time must be the ones the player was built
    // for: another major release changes their structures.
    if (avformat_version() >> 16 != LIBAVFORMAT_VERSION_MAJOR || avcodec_version() >> 16 != LIBAVCODEC_VERSION_MAJOR) {
        reason = "the FFmpeg libraries are of another release";
        return false;
    }
    if (!av_find_input_format("mov")) {
        reason = "no QuickTime movie reader";
        return false;
    }
    // Titles carry movies of their day, with sound in the formats of then.
    const struct {
        AVCodecID id;
        const char* name;
    } needed[] = {
        { AV_CODEC_ID_CINEPAK, "Cinepak" },
        { AV_CODEC_ID_ADPCM_IMA_QT, "IMA 4:1" },
        { AV_CODEC_ID_PCM_S16LE, "PCM" },
    };
    for (const auto& codec : needed) {
        const AVCodec* decoder = avcodec_find_decoder(codec.id);
        AVCodecContext* context = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!context) {
            reason = std::string("no ") + codec.name + " decoder";
            return false;
        }
        avcodec_free_context(&context);
    }
    return true;
}

} // namespace KOLVO
