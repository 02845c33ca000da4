#pragma once

#include "media/AudioChannel.h"

#include <memory>

namespace KOLVO {

// Plays every channel at once on the sound device. Owned by the media service;
// holds shared references to its channels until they are removed.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    // The rate channels must be written at.
    virtual int SampleRate() = 0;
    virtual void AddChannel(const std::shared_ptr<AudioChannel>& channel) = 0;
    virtual void RemoveChannel(const std::shared_ptr<AudioChannel>& channel) = 0;
    // False when no sound device could be opened; channels then stay silent.
    virtual bool HasDevice() = 0;
};

} // namespace KOLVO
