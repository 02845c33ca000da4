/*
 * Plays a movie assembled from one or more files, driving a playback that decodes on its own
 * thread and showing its pictures in a bitmap or a full-screen control. The first movie added
 * creates the playback and settles the picture's size and place; later ones only change the edit
 * list, which is handed over whole each time. Pictures come back through DrawFrame; Update tells
 * their users while playing. Rate, volume and looping are kept here too, so they can be set before
 * a playback exists. The lock must nest, since Stop holds it while calling Pause and Rewind.
 */
#include "media/FFmpegMoviePlayer.h"

#include "codecs/PixelFormat.h"
#include "media/FFmpegPlayback.h"
#include "media/FFmpegStreamDecoder.h"
#include "media/FFmpegTechnology.h"
#include "media/FullscreenMovieControl.h"
#include "render/BaseBitmap.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Bitmap.h"
#include "render/ControlManager.h"

#include <algorithm>
#include <cstring>

namespace KOLVO {

FFmpegMoviePlayer::FFmpegMoviePlayer(ControlManager* manager, int mode)
    : m_manager(manager)
    , m_technology(FFmpegTechnology::Current())
    , m_mode(mode)
{
}

FFmpegMoviePlayer::~FFmpegMoviePlayer()
{
    Unload();
}

void FFmpegMoviePlayer::Unload()
{
    ObjectLock guard(*this);
    Detach();
    if (m_playback) {
        // The technology was handed a plain pointer, so it has to let go before the reset destroys
        // the playback, whose destructor joins the decoding thread.
        if (m_technology)
            m_technology->RemovePlayback(m_playback.get());
        m_playback.reset();
    }
    // Rate, volume and looping stay as set for the next playback. The empty edit list makes the
    // next movie added count as the first again.
    m_timeline.Clear();
    m_bitmap = nullptr;
    if (m_screen) {
        m_screen->Remove();
        m_screen = nullptr;
    }
    m_pictureRows = 0;
    m_pictureRowBytes = 0;
    m_movieBox = {};
    m_frameDrawn = false;
}

// m_playback must exist, since the last step gives it the sink. True without a bitmap means the
// movie is played with no picture target; false makes Open drop the playback.
bool FFmpegMoviePlayer::PreparePort(FFmpegMovie& first)
{
    Size size = first.GetSize();
    FFmpegPlayback::Picture picture;
    if (m_mode == kEmbedded) {
        int width = int(size.width);
        int height = int(size.height);
        m_movieBox = { 0, 0, height, width };
        // A movie without pictures has no bitmap.
        if (width < 1 || height < 1)
            return true;
        Bitmap::CreateArgs args;
        args.flags = kBitmapMemoryOnly | kBitmapReadable | kBitmapWritable;
        args.size = { float(RoundUpToFour(width)), float(RoundUpToFour(height)) };
        RecursiveObjectFactory* factory = m_manager ? m_manager->GetFactory() : nullptr;
        RefPointer<Bitmap> bitmap = factory ? factory->CreateAs<Bitmap>(&args) : nullptr;
        if (!bitmap)
            return false;
        // The bitmap's sides are rounded up but the picture keeps the movie's size: 318 x 238 goes
        // into a 320 x 240 bitmap, and at 32 bits a pixel its row is 1272 bytes.
        picture = { width, height, PixelFormatForCode(bitmap->GetInfo().format) };
        if (picture.format < 0)
            return false;
        m_bitmap = bitmap;
        m_pictureRowBytes = size_t(width) * BitsPerPixel(bitmap->GetInfo().format) / 8;
    } else {
        Size display = m_manager ? m_manager->GetDisplaySettings().size : Size {};
        m_movieBox = PlaceFullscreenMovie(m_mode, int(display.width), int(display.height), size.width, size.height);
        // The box follows the first source: a sound first leaves it empty
        // unless the mode fills the display, where later pictures still show.
        if (m_movieBox.right - m_movieBox.left < 1 || m_movieBox.bottom - m_movieBox.top < 1)
            return true;
        RefPointer<FullscreenMovieControl> screen
            = m_manager ? FullscreenMovieControl::Create(*m_manager, m_movieBox) : nullptr;
        if (!screen)
            return false;
        const BitmapInfo& info = screen->GetBitmap()->Info();
        picture = { int(info.width), int(info.height), PixelFormatForCode(info.format) };
        if (picture.format < 0)
            return false;
        m_screen = screen;
        m_pictureRowBytes = size_t(picture.width) * BitsPerPixel(info.format) / 8;
    }
    m_pictureRows = picture.height;
    // Pictures come in memory the bitmap can take as its own.
    if (auto* bitmap = dynamic_cast<BaseBitmap*>(Target())) {
        // Emit makes its buffers the larger of this and the picture's size and zeroes the part
        // outside the picture, so no stale pixels come along with the memory.
        picture.memoryWidth = int(bitmap->Capacity().width);
        picture.memoryHeight = int(bitmap->Capacity().height);
    }
    // The edit list is still empty in the playback, so no decoding starts before Insert calls
    // SetTimeline. The sink's plain this pointer holds because Unload, run by the destructor too,
    // destroys the playback first.
    m_playback->SetPicture(picture, [this](FFmpegPictureBuffer& picture) { DrawFrame(picture); });
    return true;
}

// Called from Present after it has released the queue's lock. Other calls take the player's lock
// first and the queue's second, so taking them the other way round here could deadlock.
void FFmpegMoviePlayer::DrawFrame(FFmpegPictureBuffer& picture)
{
    ObjectLock guard(*this);
    Bitmap* target = Target();
    if (!target || !ShowPicture(*target, picture, m_pictureRows, m_pictureRowBytes))
        return;
    // While playing the manager's update tells the users; a picture drawn
    // while paused (after a seek) is told at once, or it would not be seen
    // until something else redraws the control.
    if (Subject())
        m_frameDrawn = true;
    else
        target->InvalidateUsers();
}

bool FFmpegMoviePlayer::ShowPicture(Bitmap& target, FFmpegPictureBuffer& picture, int rows, size_t rowBytes)
{
    if (!target.Lock(kBitmapLockWrite))
        return false;
    // The bitmap takes the converted memory and gives its own back for a
    // later picture; a bitmap remade in another format since is copied into.
    auto* bitmap = dynamic_cast<BaseBitmap*>(&target);
    uint32_t format = target.Info().format;
    if (!bitmap || PixelFormatForCode(format) != picture.Format()
        || !bitmap->ExchangePixels(picture.Memory(), picture.PitchForExchange(), format)) {
        const BitmapInfo& info = target.Info();
        int height = std::min(rows, int(info.height));
        // A negative pitch steps upwards through memory, so its size limits the copy while its
        // sign is kept for stepping: a 1272-byte row into a pitch of -1280 copies 1272 bytes.
        size_t bytes = std::min(rowBytes, size_t(std::abs(info.pitch)));
        for (int y = 0; y < height; ++y)
            std::memcpy(
                info.pixels + ptrdiff_t(y) * info.pitch, picture.Pixels() + ptrdiff_t(y) * picture.Pitch(), bytes);
    }
    target.Unlock();
    return true;
}

Bitmap* FFmpegMoviePlayer::Target() const
{
    if (m_bitmap)
        return m_bitmap.Get();
    return m_screen ? m_screen->GetBitmap() : nullptr;
}

// The playback is given to the technology last, so a failed PreparePort has only members to reset
// and no registration to undo.
bool FFmpegMoviePlayer::Open(FFmpegMovie& first)
{
    if (!m_technology)
        return false;
    m_playback = std::make_unique<FFmpegPlayback>(m_technology->Mixer(), &FFmpegMovieMaterial);
    if (!PreparePort(first)) {
        m_playback.reset();
        m_bitmap = nullptr;
        m_screen = nullptr;
        return false;
    }
    ApplySettings();
    m_technology->AddPlayback(m_playback.get());
    return true;
}

void FFmpegMoviePlayer::ApplySettings()
{
    m_playback->SetRate(FromFixedRate(m_rate));
    m_playback->SetLooping(m_looping);
    m_playback->SetGain(float(m_volume) / float(kFullMediaVolume));
}

bool FFmpegMoviePlayer::Insert(Movie* movie, Insertion how, int64_t at)
{
    auto* source = dynamic_cast<FFmpegMovie*>(movie);
    // A null movie fails the cast as well. Edits are refused while playing, so a caller has to
    // pause first.
    if (!source || (m_playback && m_playback->IsPlaying()))
        return false;
    MediaTimeline::Source material = source->TimelineSource();
    if (m_timeline.IsEmpty()) {
        // The first movie is taken whole, whatever added it.
        if (!Open(*source))
            return false;
        m_timeline.InsertWhole(material, 0);
    } else if (how == Insertion::Whole) {
        m_timeline.InsertWhole(material, at);
    } else if (how == Insertion::Visual) {
        m_timeline.InsertKind(material, MediaTimeline::Kind::Visual, at);
    } else if (how == Insertion::Audio) {
        m_timeline.InsertKind(material, MediaTimeline::Kind::Audio, at);
    } else {
        m_timeline.LaySound(material, at);
    }
    // The playback works on its own copy, so a change to the edit list counts only after this
    // call, which also restarts decoding at the present position.
    m_playback->SetTimeline(m_timeline);
    return true;
}

bool FFmpegMoviePlayer::LaySound(Movie* movie)
{
    ObjectLock guard(*this);
    return Insert(movie, Insertion::Sound, 0);
}

bool FFmpegMoviePlayer::Append(Movie* movie)
{
    ObjectLock guard(*this);
    return Insert(movie, Insertion::Whole, m_timeline.Duration());
}

bool FFmpegMoviePlayer::AppendVisual(Movie* movie)
{
    ObjectLock guard(*this);
    return Insert(movie, Insertion::Visual, m_timeline.Duration());
}

bool FFmpegMoviePlayer::AppendAudio(Movie* movie)
{
    ObjectLock guard(*this);
    return Insert(movie, Insertion::Audio, m_timeline.Duration());
}

bool FFmpegMoviePlayer::AppendWithSound(Movie* movie, Movie* sound)
{
    ObjectLock guard(*this);
    // Read before the movie goes in, since that lengthens the list: after 5 seconds, a 3-second
    // movie and its sound both start at 5, not 8. A refused sound leaves the movie added and
    // returns false.
    int64_t at = m_timeline.Duration();
    if (!Insert(movie, Insertion::Whole, at))
        return false;
    return !sound || Insert(sound, Insertion::Sound, at);
}

bool FFmpegMoviePlayer::Play()
{
    ObjectLock guard(*this);
    if (!m_playback)
        return false;
    m_playback->SetPlaying(true);
    // A playback that reaches its end by itself leaves the observer attached; Pause and Unload
    // detach it.
    if (m_manager)
        Observe(m_manager->GetUpdater());
    return true;
}

bool FFmpegMoviePlayer::Pause()
{
    ObjectLock guard(*this);
    if (!m_playback)
        return false;
    m_playback->SetPlaying(false);
    Detach();
    return true;
}

bool FFmpegMoviePlayer::Stop()
{
    ObjectLock guard(*this);
    // Pausing first detaches the observer, so DrawFrame announces the picture that the rewind
    // brings at once.
    if (!Pause())
        return false;
    return Rewind();
}

bool FFmpegMoviePlayer::IsPlaying()
{
    ObjectLock guard(*this);
    return m_playback && m_playback->IsPlaying();
}

bool FFmpegMoviePlayer::Rewind()
{
    ObjectLock guard(*this);
    if (!m_playback)
        return false;
    m_playback->SetPosition(0);
    return true;
}

bool FFmpegMoviePlayer::GoToEnd()
{
    ObjectLock guard(*this);
    if (!m_playback)
        return false;
    m_playback->SetPosition(m_playback->Duration());
    return true;
}

bool FFmpegMoviePlayer::IsAtBeginning()
{
    ObjectLock guard(*this);
    return !m_playback || m_playback->Position() <= 0;
}

bool FFmpegMoviePlayer::IsAtEnd()
{
    ObjectLock guard(*this);
    return !m_playback || m_playback->Position() >= m_playback->Duration();
}

bool FFmpegMoviePlayer::SetPosition(uint32_t milliseconds)
{
    ObjectLock guard(*this);
    if (!m_playback)
        return false;
    // The playback counts in microseconds and clamps to its duration: 1500 becomes 1500000, or the
    // end of a shorter movie.
    m_playback->SetPosition(double(milliseconds) * 1000.0);
    return true;
}

uint32_t FFmpegMoviePlayer::GetPosition()
{
    ObjectLock guard(*this);
    return m_playback ? uint32_t(m_playback->Position() / 1000.0) : 0;
}

uint32_t FFmpegMoviePlayer::GetDuration()
{
    ObjectLock guard(*this);
    return m_playback ? uint32_t(m_playback->Duration() / 1000.0) : 0;
}

bool FFmpegMoviePlayer::IsLooping()
{
    ObjectLock guard(*this);
    return m_looping;
}

bool FFmpegMoviePlayer::SetLooping(bool looping)
{
    ObjectLock guard(*this);
    m_looping = looping;
    if (m_playback)
        m_playback->SetLooping(looping);
    return true;
}

bool FFmpegMoviePlayer::SetRate(float rate)
{
    ObjectLock guard(*this);
    m_rate = ToFixedRate(rate);
    if (m_playback)
        m_playback->SetRate(FromFixedRate(m_rate));
    return true;
}

float FFmpegMoviePlayer::GetRate()
{
    ObjectLock guard(*this);
    return FromFixedRate(m_rate);
}

bool FFmpegMoviePlayer::SetVolume(uint32_t volume)
{
    ObjectLock guard(*this);
    m_volume = ToMediaVolume(volume);
    if (m_playback)
        m_playback->SetGain(float(m_volume) / float(kFullMediaVolume));
    return true;
}

uint32_t FFmpegMoviePlayer::GetVolume()
{
    ObjectLock guard(*this);
    return FromMediaVolume(m_volume);
}

RefPointer<Bitmap> FFmpegMoviePlayer::GetBitmap()
{
    ObjectLock guard(*this);
    return m_bitmap;
}

// For an embedded player this is the rounded bitmap, 320 x 240 for a 318 x 238 movie; GetMovieBox
// gives the movie's own part.
Size FFmpegMoviePlayer::GetSize()
{
    ObjectLock guard(*this);
    if (m_bitmap) {
        const BitmapInfo& info = m_bitmap->Info();
        return { info.width, info.height };
    }
    if (!m_timeline.IsEmpty() && m_manager)
        return m_manager->GetDisplaySettings().size;
    return {};
}

void FFmpegMoviePlayer::Update()
{
    ObjectLock guard(*this);
    Bitmap* target = Target();
    // Pictures drawn between two updates share one notice; the flag stays set while there is no
    // bitmap to tell through.
    if (m_frameDrawn && target) {
        m_frameDrawn = false;
        target->InvalidateUsers();
    }
}

MoviePlayer* FFmpegMoviePlayerFactory::CreateInstance(ObjectFactoryArgs* args)
{
    if (dynamic_cast<MoviePlayer::CreateArgs*>(args))
        return new FFmpegMoviePlayer(m_manager, MoviePlayer::kEmbedded);
    if (auto* fullscreen = dynamic_cast<MoviePlayer::FullscreenCreateArgs*>(args))
        return new FFmpegMoviePlayer(m_manager, fullscreen->mode);
    return nullptr;
}

} // namespace KOLVO
