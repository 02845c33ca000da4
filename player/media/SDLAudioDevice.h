#pragma once

#include "media/AudioMixer.h"

#include <memory>

namespace KOLVO {

// The system's sound device through SDL. When none opens, one line on
// standard error says that the title plays without sound.
std::unique_ptr<AudioDevice> CreateSDLAudioDevice();

} // namespace KOLVO
