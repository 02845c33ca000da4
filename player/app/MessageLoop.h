#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace KOLVO {

// The platform's event loop. It dispatches window-system events and calls
// the tick every 10 ms of the clock; it never spins while waiting.
class MessageLoop {
public:
    virtual ~MessageLoop() = default;
    // Runs until PostQuit; tick is the frame-tick procedure.
    virtual void Run(const std::function<void()>& tick) = 0;
    virtual void PostQuit() = 0;
    // Frames ticked so far (across runs).
    virtual uint64_t FrameCount() const = 0;
};

// The loop of this platform, configured by the run settings.
std::unique_ptr<MessageLoop> CreatePlatformMessageLoop();

} // namespace KOLVO
