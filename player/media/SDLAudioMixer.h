#pragma once

#include "media/AudioMixer.h"

#include <memory>

namespace KOLVO {

// The mixer on an SDL audio device (the dummy driver when headless). Without
// a device it still accepts channels and plays nothing.
std::unique_ptr<AudioMixer> CreateSDLAudioMixer();

} // namespace KOLVO
