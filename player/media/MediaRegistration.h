#pragma once

namespace KOLVO {

class ObjectFactory;

// Start-up steps of the media subsystem, each at its place in the sequence.

// Registers the media service 'QTML'; false (with the error reported) when the
// media libraries cannot start, and then the player must not start.
bool RegisterMediaService();
// Adopts the sound factory into the root object factory.
bool RegisterSoundFactory();

} // namespace KOLVO
