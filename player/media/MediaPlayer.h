#pragma once

#include "core/Object.h"

#include <cstdint>

namespace KOLVO {

// The transport of a sound or a movie; times are milliseconds. Players are
// owned by reference count: the control, state or script that plays them.
class MediaPlayer : public virtual Object {
public:
    virtual bool Play() = 0;
    virtual bool Pause() = 0;
    // Stops and goes back to the beginning.
    virtual bool Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool Rewind() = 0;
    virtual bool GoToEnd() = 0;
    // Both are true when nothing is loaded.
    virtual bool IsAtBeginning() = 0;
    virtual bool IsAtEnd() = 0;
    virtual bool SetPosition(uint32_t milliseconds) = 0;
    virtual uint32_t GetPosition() = 0;
    virtual uint32_t GetDuration() = 0;
    virtual bool IsLooping() = 0;
    virtual bool SetLooping(bool looping) = 0;
    // 1.0 is normal speed.
    virtual bool SetRate(float rate) = 0;
    virtual float GetRate() = 0;
    // 0 silent .. 255 full.
    virtual bool SetVolume(uint32_t volume) = 0;
    virtual uint32_t GetVolume() = 0;
};

// Players keep the volume on the 0..256 scale of the original media layer,
// where 256 is full: 1..255 are stored one higher and 0 stays silent.
constexpr uint32_t kFullMediaVolume = 256;

constexpr uint32_t ToMediaVolume(uint32_t volume)
{
    if (volume == 0)
        return 0;
    return (volume > 255 ? 255 : volume) + 1;
}

constexpr uint32_t FromMediaVolume(uint32_t mediaVolume)
{
    return mediaVolume > 0 ? mediaVolume - 1 : 0;
}

// Rates are kept in 16.16 fixed point, as the original stored them.
constexpr int32_t ToFixedRate(float rate)
{
    return int32_t(rate * 65536.0f);
}

constexpr float FromFixedRate(int32_t rate)
{
    return float(rate) / 65536.0f;
}

} // namespace KOLVO
