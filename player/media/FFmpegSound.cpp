/*
 * Loads one sound and turns the player's calls into calls on its playback. Load opens the source,
 * makes a movie of it, puts the movie whole at 0 on a time line and hands the playback to the
 * media service, which drives it until the destructor takes it back. The player methods hold the
 * object's lock while they use the playback, and convert between the caller's milliseconds and
 * volume and the playback's microseconds and gain.
 */
#include "media/FFmpegSound.h"

#include "media/FFmpegPlayback.h"
#include "media/FFmpegTechnology.h"
#include "media/FileMediaSource.h"
#include "media/MediaErrors.h"

namespace KOLVO {

FFmpegSound* FFmpegSound::Load(const LoadArgs& args)
{
    FFmpegTechnology* technology = FFmpegTechnology::Current();
    if (!technology) {
        ReportError(kErrorMediaLoad, "A sound could not be opened: the media service is not running");
        return nullptr;
    }
    RefPointer<MediaSource> source = OpenMediaSource(args.source.Get(), args.path);
    if (!source)
        return nullptr;
    RefPointer<FFmpegMovie> movie(FFmpegMovie::Load(source.Get(), args.streamed));
    if (!movie)
        return nullptr;
    // Made objects leave with a count of 0; nothing below takes a reference.
    auto* sound = new FFmpegSound;
    sound->m_technology = technology;
    sound->m_movie = movie;
    sound->m_playback = std::make_unique<FFmpegPlayback>(technology->Mixer(), &FFmpegMovieMaterial);
    MediaTimeline timeline;
    timeline.InsertWhole(movie->TimelineSource(), 0);
    sound->m_playback->SetTimeline(timeline);
    // Comes last, when the time line is set. The service gets a bare pointer, so the playback must
    // be removed there before it is destroyed.
    technology->AddPlayback(sound->m_playback.get());
    return sound;
}

// The playback leaves the service before it is destroyed, or the next frame would advance a dead
// object. The reference in m_technology keeps the service there for that call.
FFmpegSound::~FFmpegSound()
{
    if (m_technology && m_playback)
        m_technology->RemovePlayback(m_playback.get());
    m_playback.reset();
}

bool FFmpegSound::Play()
{
    ObjectLock guard(*this);
    m_playback->SetPlaying(true);
    return true;
}

bool FFmpegSound::Pause()
{
    ObjectLock guard(*this);
    m_playback->SetPlaying(false);
    return true;
}

bool FFmpegSound::Stop()
{
    ObjectLock guard(*this);
    m_playback->SetPlaying(false);
    // Rewind takes the lock again while it is held here, so the lock must allow nesting on one
    // thread.
    return Rewind();
}

bool FFmpegSound::IsPlaying()
{
    ObjectLock guard(*this);
    return m_playback->IsPlaying();
}

bool FFmpegSound::Rewind()
{
    ObjectLock guard(*this);
    m_playback->SetPosition(0);
    return true;
}

bool FFmpegSound::GoToEnd()
{
    ObjectLock guard(*this);
    m_playback->SetPosition(m_playback->Duration());
    return true;
}

bool FFmpegSound::IsAtBeginning()
{
    ObjectLock guard(*this);
    return m_playback->Position() <= 0;
}

// A sound of length 0 is at its beginning and at its end at once.
bool FFmpegSound::IsAtEnd()
{
    ObjectLock guard(*this);
    return m_playback->Position() >= m_playback->Duration();
}

bool FFmpegSound::SetPosition(uint32_t milliseconds)
{
    ObjectLock guard(*this);
    m_playback->SetPosition(double(milliseconds) * 1000.0);
    return true;
}

uint32_t FFmpegSound::GetPosition()
{
    ObjectLock guard(*this);
    // Whole milliseconds, rounded down: 1999 microseconds read as 1.
    return uint32_t(m_playback->Position() / 1000.0);
}

uint32_t FFmpegSound::GetDuration()
{
    ObjectLock guard(*this);
    return uint32_t(m_playback->Duration() / 1000.0);
}

bool FFmpegSound::IsLooping()
{
    ObjectLock guard(*this);
    return m_playback->IsLooping();
}

bool FFmpegSound::SetLooping(bool looping)
{
    ObjectLock guard(*this);
    m_playback->SetLooping(looping);
    return true;
}

bool FFmpegSound::SetRate(float rate)
{
    ObjectLock guard(*this);
    // Sounds do not play backwards.
    if (rate < 0)
        return false;
    // The rate is kept in fixed point, with 65536 for 1, and the playback gets the value converted
    // back, so GetRate reports the rate in use.
    m_rate = ToFixedRate(rate);
    m_playback->SetRate(FromFixedRate(m_rate));
    return true;
}

float FFmpegSound::GetRate()
{
    ObjectLock guard(*this);
    return FromFixedRate(m_rate);
}

bool FFmpegSound::SetVolume(uint32_t volume)
{
    ObjectLock guard(*this);
    m_volume = ToMediaVolume(volume);
    // The division is done in floats; in whole numbers anything below full volume would become 0.
    m_playback->SetGain(float(m_volume) / float(kFullMediaVolume));
    return true;
}

uint32_t FFmpegSound::GetVolume()
{
    ObjectLock guard(*this);
    return FromMediaVolume(m_volume);
}

SoundPlayer* FFmpegSoundFactory::CreateInstance(ObjectFactoryArgs* args)
{
    // The cast gives null for arguments of another kind and for null itself, and both end in a
    // null player.
    auto* load = dynamic_cast<SoundPlayer::LoadArgs*>(args);
    if (!load)
        return nullptr;
    return FFmpegSound::Load(*load);
}

} // namespace KOLVO
