#pragma once

#include "render/SDLWindow.h"

namespace KOLVO {

class PlatformControlManager;

// The player's window: every message goes to the control manager that owns
// the window, with the pointer-capture rules of the window system. Owned by
// its manager, which it borrows.
class PlatformWindow : public SDLWindow {
public:
    explicit PlatformWindow(PlatformControlManager* manager);

    int64_t HandleMessage(const WindowMessage& message) override;

    // Buttons held while the window holds the pointer: 0x1 primary, 0x2
    // secondary, 0x4 middle.
    uint32_t CaptureMask() const { return m_captureMask; }
    // Answers to a suspend query.
    static constexpr int64_t kPowerRefused = 0x424D5144;

private:
    PlatformControlManager* m_manager;
    uint32_t m_captureMask { 0 };
};

} // namespace KOLVO
