#pragma once

#include "core/Geometry.h"

#include <cstdint>

namespace KOLVO {

// What the window system tells the player's window, in the window's own
// terms: positions in the title's pixels, keys as DirectInput codes, power
// events by their codes. A plain value made by the window for each event.
struct WindowMessage {
    enum Type {
        kDestroy,
        kMove,
        kActivate,
        kShow,
        kSetFocus,
        kKillFocus,
        kPaint,
        kClose,
        kSetCursor,
        kPower,
        kDisplayChange,
        kKeyDown,
        kKeyUp,
        kCharacter,
        kSize,
        kMouseMove,
        kButtonDown,
        kButtonUp,
        kCaptureChanged,
        // Shortcuts the player keeps for itself.
        kToggleFullscreen,
        kScreenshot,
        kToggleMute,
        kTogglePause,
        // code 1 one step larger, 0 one step smaller.
        kStepScale,
    };

    Type type { kPaint };
    Point point;
    Size size;
    Rect rect;
    uint32_t button { 0 };
    uint32_t code { 0 };
    bool flag { false };
    bool doubleClick { false };
    // Focus moving to a window of the player's own.
    bool toChild { false };
};

// Power event codes.
constexpr uint32_t kPowerQuerySuspend = 0;
constexpr uint32_t kPowerSuspendCancelled = 1;
constexpr uint32_t kPowerSuspending = 2;
constexpr uint32_t kPowerResumed = 3;
constexpr uint32_t kPowerBatteryLow = 4;
constexpr uint32_t kPowerStatusChanged = 5;
constexpr uint32_t kPowerMonitorLow = 6;
constexpr uint32_t kPowerMonitorOff = 7;

} // namespace KOLVO
