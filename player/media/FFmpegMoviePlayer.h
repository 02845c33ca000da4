#pragma once

#include "app/Updater.h"
#include "media/FFmpegMovie.h"
#include "media/MoviePlayer.h"

#include <memory>

namespace KOLVO {

class ControlManager;
class FFmpegPictureBuffer;
class FFmpegPlayback;
class FFmpegTechnology;
class FullscreenMovieControl;

// A movie player whose movie is an edit list assembled from the movies added
// to it. An embedded player draws into a bitmap that controls show; a
// full-screen one draws into the window at the place its mode gives. Owned
// by reference count by its control or state; holds its control manager,
// its bitmap, the media service and (through the edit list) the movies' files.
// While playing it observes the manager's updater to tell the bitmap's users
// of new pictures.
class FFmpegMoviePlayer : public MoviePlayer, public UpdateObserver {
public:
    FFmpegMoviePlayer(ControlManager* manager, int mode);
    ~FFmpegMoviePlayer() override;

    bool Play() override;
    bool Pause() override;
    bool Stop() override;
    bool IsPlaying() override;
    bool Rewind() override;
    bool GoToEnd() override;
    bool IsAtBeginning() override;
    bool IsAtEnd() override;
    bool SetPosition(uint32_t milliseconds) override;
    uint32_t GetPosition() override;
    uint32_t GetDuration() override;
    bool IsLooping() override;
    bool SetLooping(bool looping) override;
    bool SetRate(float rate) override;
    float GetRate() override;
    bool SetVolume(uint32_t volume) override;
    uint32_t GetVolume() override;

    RefPointer<Bitmap> GetBitmap() override;
    Size GetSize() override;
    bool LaySound(Movie* movie) override;
    bool Append(Movie* movie) override;
    bool AppendVisual(Movie* movie) override;
    bool AppendAudio(Movie* movie) override;
    bool AppendWithSound(Movie* movie, Movie* sound) override;
    void Unload() override;

    void Update() override;

    int GetMode() const { return m_mode; }
    // The full-screen picture's control, null for an embedded player.
    FullscreenMovieControl* GetScreenControl() const { return m_screen.Get(); }
    // The movie's box (embedded: the bitmap's top-left part; full screen: its
    // place on the display).
    MovieBox GetMovieBox() const { return m_movieBox; }
    bool HasMovie() const { return !m_timeline.IsEmpty(); }
    FFmpegPlayback* Playback() const { return m_playback.get(); }

    // Puts a converted picture into the bitmap it is shown from, by taking
    // its memory where the bitmap can (the picture then holds the bitmap's
    // former memory), else by copying rows of rowBytes. False when the
    // bitmap cannot be written.
    static bool ShowPicture(Bitmap& target, FFmpegPictureBuffer& picture, int rows, size_t rowBytes);

private:
    enum class Insertion { Whole, Visual, Audio, Sound };

    bool Insert(Movie* movie, Insertion how, int64_t at);
    bool Open(FFmpegMovie& first);
    bool PreparePort(FFmpegMovie& first);
    void DrawFrame(FFmpegPictureBuffer& picture);
    // The bitmap the pictures go to: the embedded player's own, or the one
    // the full-screen player shows over the viewport.
    Bitmap* Target() const;
    void ApplySettings();

    RefPointer<ControlManager> m_manager;
    RefPointer<FFmpegTechnology> m_technology;
    const int m_mode;
    std::unique_ptr<FFmpegPlayback> m_playback;
    MediaTimeline m_timeline;
    RefPointer<Bitmap> m_bitmap;
    RefPointer<FullscreenMovieControl> m_screen;
    int m_pictureRows { 0 };
    // Bytes of a picture's row: the buffers it comes in are wider.
    size_t m_pictureRowBytes { 0 };
    MovieBox m_movieBox;
    int32_t m_rate { 65536 };
    uint32_t m_volume { kFullMediaVolume };
    bool m_looping { false };
    bool m_frameDrawn { false };
};

// Makes movie players bound to the control manager whose factory holds it.
// Adopted by that factory; holds the manager by plain pointer, since the
// manager owns it.
class FFmpegMoviePlayerFactory : public ObjectFactoryHelper<MoviePlayer> {
public:
    explicit FFmpegMoviePlayerFactory(ControlManager* manager)
        : m_manager(manager)
    {
    }
    MoviePlayer* CreateInstance(ObjectFactoryArgs* args) override;

private:
    ControlManager* m_manager;
};

} // namespace KOLVO
