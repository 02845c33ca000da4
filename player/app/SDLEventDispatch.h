#pragma once

// The SDL side of the message loop: the window code receives SDL events
// here and the input replay runs at the start of each frame.
#include <SDL.h>

#include <cstdint>
#include <functional>

namespace KOLVO {

class SDLEventHandler {
public:
    virtual ~SDLEventHandler() = default;
    // True when the event was consumed.
    virtual bool HandleEvent(const SDL_Event& event) = 0;
};

void AddSDLEventHandler(SDLEventHandler* handler);
void RemoveSDLEventHandler(SDLEventHandler* handler);
// Gives the event to the handlers in the order they were added.
bool DispatchSDLEvent(const SDL_Event& event);

// Called at the start of every frame with the frame's number (from 0), before
// the frame's events are read; the input replay pushes its events here.
void SetSDLFrameHook(std::function<void(uint64_t frame)> hook);
void RunSDLFrameHook(uint64_t frame);

// Tells the loop that the frame spoke to the window system beyond its
// events (a picture presented, say): replies read meanwhile may have brought
// events along, so the next wait looks for them before it sleeps. A wait
// after a frame that did not costs one system call.
void NoteWindowSystemTraffic();

// Initialises SDL video (and events) once, with the offscreen driver when
// the run is headless. False, with SDL's reason in error, when it fails.
bool InitializeSDLVideo(const char** error = nullptr);
// Initialises SDL audio once, with the dummy driver when headless.
bool InitializeSDLAudio(const char** error = nullptr);

} // namespace KOLVO
