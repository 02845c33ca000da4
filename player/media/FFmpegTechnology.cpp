/*
 * Checks at start that FFmpeg is recent enough and has the demuxers and decoders titles use, then
 * builds the mixer and hooks itself to the application's updater, its frame clock and the player
 * switches. From then on Update advances the playbacks, the frame-clock calls drive the mixer, and
 * switch changes reach both. Registration runs Start, while removal and the destructor run Stop.
 * The mixer and the playback set are shared state, used here under the object's lock.
 */
#include "media/FFmpegTechnology.h"

#include "app/Application.h"
#include "app/FailedSaves.h"
#include "app/PlayerSwitches.h"
#include "app/RunSettings.h"
#include "core/Clock.h"
#include "media/AudioMixer.h"
#include "media/FFmpegMediaFile.h"
#include "media/FFmpegPlayback.h"
#include "media/MediaErrors.h"
#include "media/SDLAudioDevice.h"
#include "media/WaveFileCapture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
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
    // Stops at the first gap and names just that one: without the mov demuxer, missing becomes
    // "the mov demuxer" and Start reports that FFmpeg lacks it. On success missing is left alone.
    const char* formats[] = { "mov", "avi", "wav", "aiff" };
    for (const char* name : formats)
        if (!av_find_input_format(name)) {
            missing = String::FromUtf8(std::string("the ") + name + " demuxer");
            return false;
        }
    const AVCodecID codecs[] = { AV_CODEC_ID_CINEPAK, AV_CODEC_ID_RPZA, AV_CODEC_ID_SMC, AV_CODEC_ID_QTRLE,
        AV_CODEC_ID_SVQ1, AV_CODEC_ID_SVQ3, AV_CODEC_ID_MJPEG, AV_CODEC_ID_RAWVIDEO, AV_CODEC_ID_ADPCM_IMA_QT,
        AV_CODEC_ID_MACE3, AV_CODEC_ID_MACE6, AV_CODEC_ID_QDM2, AV_CODEC_ID_PCM_S8, AV_CODEC_ID_PCM_U8,
        AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_MULAW, AV_CODEC_ID_PCM_ALAW };
    for (AVCodecID id : codecs)
        if (!avcodec_find_decoder(id)) {
            // The name comes from the codec's id, so it can be had even though no decoder was
            // found.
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

// Calling it again once started changes nothing and returns true. The lock must be one its holder
// can take again, since SwitchesChanged locks the same object while Start still holds it.
bool FFmpegTechnology::Start()
{
    ObjectLock guard(*this);
    if (m_started)
        return true;
    FFmpegMediaFile::PrepareLibraries();
    String missing;
    // These ask the libraries loaded at run time, not the headers. AV_VERSION_INT packs the major
    // number highest, so every 57.x compares lower than 58.0.0.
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
    // A mixer is made even without a device, so playbacks and the capture have one to work with; a
    // fixed clock alone is enough to leave the device out.
    m_mixer = std::make_shared<AudioMixer>(device ? CreateSDLAudioDevice() : nullptr);
    if (!settings.audioOutFile.empty()) {
        std::string reason;
        m_capture = WaveFileCapture::Create(settings.audioOutFile, reason);
        if (!m_capture) {
            ReportError(kErrorMediaService,
                String("The media service could not start: the sound cannot be written to ")
                    + String::FromUtf8(settings.audioOutFile + ": " + reason));
            m_mixer.reset();
            return false;
        }
        m_captureFile = settings.audioOutFile;
        m_mixer->SetCapture(m_capture, TimeGetTime());
    }
    // On a fixed clock every frame shows and plays what belongs to it,
    // however long the decoding takes.
    FFmpegPlayback::SetWaitForPictures(settings.fixedClock);
    m_mixer->SetWaitForSound(settings.fixedClock);
    // Without an application the service still starts, but nothing is hooked up to call Update or
    // the frame-clock methods. m_watchesFrames tells Stop whether there is an observer to take
    // off.
    if (Application* application = Application::Instance()) {
        Observe(application->GetUpdater());
        application->AddFrameClockObserver(this);
        m_watchesFrames = true;
    }
    m_switchesListener = PlayerSwitches::Instance().AddListener([this] { SwitchesChanged(); });
    m_started = true;
    // Applies the switches as they stand now, so a player already muted or paused starts that way.
    SwitchesChanged();
    // Set last, so a Start that fails never makes this object the current service.
    g_current = this;
    return true;
}

// May run twice, on removal and then from the destructor, so the steps after Detach check or
// simply reset their state.
void FFmpegTechnology::Stop()
{
    ObjectLock guard(*this);
    Detach();
    if (m_watchesFrames) {
        if (Application* application = Application::Instance())
            application->RemoveFrameClockObserver(this);
        m_watchesFrames = false;
    }
    // Another instance may have become current in the meantime; its entry must stay.
    if (g_current == this)
        g_current = nullptr;
    if (m_switchesListener)
        PlayerSwitches::Instance().RemoveListener(m_switchesListener);
    m_switchesListener = 0;
    m_started = false;
    // m_capture is only ever set beside a live mixer and goes before it, so the mixer needs no
    // check of its own here.
    if (m_capture) {
        // Sounds still loaded play no more into the file.
        m_mixer->SetCapture(nullptr, TimeGetTime());
        m_capture->Finish();
        // A file that lost sound is a failed run, told with the saves.
        if (!m_capture->IsWhole())
            NoteFailedSave(String::FromUtf8(m_captureFile), String(u"not all of the sound could be written"));
        m_capture.reset();
    }
    m_mixer.reset();
}

void FFmpegTechnology::SwitchesChanged()
{
    ObjectLock guard(*this);
    const PlayerSwitches& switches = PlayerSwitches::Instance();
    // Comes before the early return below, so a change of mute alone, or a new mixer after a
    // restart, is still served when the pause state has not moved.
    if (m_mixer) {
        m_mixer->SetMuted(switches.Muted());
        m_mixer->SetPaused(switches.Paused());
    }
    if (switches.Paused() == m_held)
        return;
    m_held = switches.Paused();
    for (FFmpegPlayback* playback : m_playbacks)
        playback->SetHeld(m_held);
}

void FFmpegTechnology::AddPlayback(FFmpegPlayback* playback)
{
    ObjectLock guard(*this);
    m_playbacks.insert(playback);
    // Gives a playback added during a pause the held state at once, as SwitchesChanged speaks to
    // playbacks only when that state changes.
    playback->SetHeld(m_held);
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
    // A playback may go while another draws (a control that reacts to its
    // picture); each is looked up again before it is advanced.
    std::vector<FFmpegPlayback*> playbacks(m_playbacks.begin(), m_playbacks.end());
    // The copy keeps the loop valid when the set changes, and a pointer is only compared, not
    // followed, until the set confirms it. Playbacks added meanwhile wait for the next Update.
    for (FFmpegPlayback* playback : playbacks)
        if (m_playbacks.count(playback))
            playback->Advance(now);
}

uint32_t FFmpegTechnology::QuietFor()
{
    ObjectLock guard(*this);
    for (FFmpegPlayback* playback : m_playbacks)
        if (!playback->IsQuiet())
            return kUpdateEveryTick;
    // Also the answer when there are no playbacks at all.
    return kUpdateNotDue;
}

void FFmpegTechnology::FrameStarting()
{
    ObjectLock guard(*this);
    if (m_mixer)
        m_mixer->StartFrame(TimeGetTime());
}

void FFmpegTechnology::FramesEnded()
{
    ObjectLock guard(*this);
    if (m_mixer)
        m_mixer->EndFrames(TimeGetTime(), kFrameMilliseconds);
}

RefPointer<Object> FFmpegTechnologyInstantiator::Create()
{
    return RefPointer<Object>(new FFmpegTechnology);
}

} // namespace KOLVO
