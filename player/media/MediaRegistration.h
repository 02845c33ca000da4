#pragma once

namespace KOLVO {

class ControlManager;

// Start-up steps of the media subsystem, each at its place in the sequence.

// Registers the media service 'QTML'; false (with the error reported) when the
// media libraries cannot start, and then the player must not start.
bool RegisterMediaService();
// Adopts the sound factory into the root object factory.
bool RegisterSoundFactory();
// Adopts the movie and movie-player factories into the viewport's control
// manager's factory, once the viewport has made its manager.
bool RegisterMovieFactories(ControlManager& manager);

} // namespace KOLVO
