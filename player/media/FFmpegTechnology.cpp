#include "media/FFmpegTechnology.h"

#include "app/Application.h"
#include "app/RunSettings.h"
#include "core/Clock.h"
#include "media/AudioMixer.h"
#include "media/FFmpegPlayback.h"
#include "media/MediaErrors.h"
#include "media/SDLAudioDevice.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace KOLVO {

namespace {

FFmpegTechnology* g_current = nullptr;

// What titles need of the libraries: their containers and period codecs.
bool HasWhatTitlesNeed(String& missing)
{
    const char* formats[] = { "mov", "avi", "wav", "aiff" };
    for (const char* name : formats)
        if (!av_find_input_format(name)) {
            missing = String::FromUtf8(std::string("the ") + name + " demuxer");
            return false;
        }
    const AVCodecID codecs[] = { AV_CODEC_ID_CINEPAK, AV_CODEC_ID_RPZA, AV_CODEC_ID_SMC, AV_CODEC_ID_QTRLE,
        AV_CODEC_ID_SVQ1, AV_CODEC_ID_SVQ3, AV_CODEC_ID_MJPEG, AV_CODEC_ID_RAWVIDEO, AV_CODEC_ID_ADPCM_IMA_QT,
        AV_CODEC_ID_MACE3, AV_CODEC_ID_MACE6, AV_CODEC_ID_QDM2, AV_CODEC_ID_PCM_S8, AV_CODEC_ID_PCM_U8,
        AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_MULAW };
    for (AVCodecID id : codecs)
        if (!avcodec_find_decoder(id)) {
            missing = String::FromUtf8(std::string("the ") + avcodec_get_name(id) + " decoder");
            return false;
        }
    return true;
}

} // namespace

FFmpegTechnology::FFmpegTechnology() = default;

FFmpegTechnology::~FFmpegTechnology()
{
    Stop();
}

FFmpegTechnology* FFmpegTechnology::Current()
{
    return g_current;
}

bool FFmpegTechnology::WillRegister(ObjectRegistry&, uint32_t)
{
    return Start();
}

void FFmpegTechnology::Removed(ObjectRegistry&, uint32_t)
{
    Stop();
}

bool FFmpegTechnology::Start()
{
    ObjectLock guard(*this);
    if (m_started)
        return true;
    // Damaged files make the decoders talk; their failures reach the
    // players as results instead.
    av_log_set_level(AV_LOG_QUIET);
    String missing;
    if (avformat_version() < AV_VERSION_INT(58, 0, 0) || avcodec_version() < AV_VERSION_INT(58, 0, 0)) {
        ReportError(kErrorMediaService, "The media service could not start: FFmpeg is older than version 4");
        return false;
    }
    if (!HasWhatTitlesNeed(missing)) {
        ReportError(kErrorMediaService, String("The media service could not start: FFmpeg lacks ") + missing);
        return false;
    }
    const RunSettings& settings = RunSettings::Current();
    // A run on a fixed clock does not keep time with a device, and a
    // headless one has nobody to hear it.
    bool device = !settings.headless && !settings.fixedClock;
    m_mixer = std::make_shared<AudioMixer>(device ? CreateSDLAudioDevice() : nullptr);
    FFmpegPlayback::SetWaitForPictures(settings.fixedClock);
    m_last = TimeGetTime();
    if (Application* application = Application::Instance())
        Observe(application->GetUpdater());
    m_started = true;
    g_current = this;
    return true;
}

void FFmpegTechnology::Stop()
{
    ObjectLock guard(*this);
    Detach();
    if (g_current == this)
        g_current = nullptr;
    m_started = false;
    m_mixer.reset();
}

void FFmpegTechnology::AddPlayback(FFmpegPlayback* playback)
{
    ObjectLock guard(*this);
    m_playbacks.insert(playback);
}

void FFmpegTechnology::RemovePlayback(FFmpegPlayback* playback)
{
    ObjectLock guard(*this);
    m_playbacks.erase(playback);
}

void FFmpegTechnology::Update()
{
    ObjectLock guard(*this);
    uint32_t now = TimeGetTime();
    uint32_t delta = now - m_last;
    m_last = now;
    // A playback may go while another draws (a control that reacts to its
    // picture); each is looked up again before it is advanced.
    std::vector<FFmpegPlayback*> playbacks(m_playbacks.begin(), m_playbacks.end());
    for (FFmpegPlayback* playback : playbacks)
        if (m_playbacks.count(playback))
            playback->Advance(delta);
}

RefPointer<Object> FFmpegTechnologyInstantiator::Create()
{
    return RefPointer<Object>(new FFmpegTechnology);
}

} // namespace KOLVO
