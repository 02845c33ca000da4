#pragma once

#include "media/FFmpegMovie.h"
#include "media/SoundPlayer.h"

#include <memory>

namespace KOLVO {

class FFmpegPlayback;
class FFmpegTechnology;

// A sound file played through the mixer. Owned by reference count by its
// user; holds its file (as a movie without pictures) and the media service.
class FFmpegSound : public SoundPlayer {
public:
    // Null, with the error reported, when the file cannot be played.
    static FFmpegSound* Load(const LoadArgs& args);
    ~FFmpegSound() override;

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

    FFmpegPlayback& Playback() { return *m_playback; }

private:
    FFmpegSound() = default;

    RefPointer<FFmpegTechnology> m_technology;
    RefPointer<FFmpegMovie> m_movie;
    std::unique_ptr<FFmpegPlayback> m_playback;
    int32_t m_rate { 65536 };
    uint32_t m_volume { kFullMediaVolume };
};

class FFmpegSoundFactory : public ObjectFactoryHelper<SoundPlayer> {
public:
    SoundPlayer* CreateInstance(ObjectFactoryArgs* args) override;
};

} // namespace KOLVO
