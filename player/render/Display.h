#pragma once

#include "codecs/BitmapInfo.h"
#include "core/Geometry.h"

#include <cstdint>
#include <memory>

namespace KOLVO {

class SDLWindow;

// The presentation side of the software display: it shows the back buffer
// in the window, scaled to the window with letterboxing. Its surfaces can
// be lost (the window system resets them); the manager then restores them.
// Owned by the software manager; it borrows the window.
class Display {
public:
    virtual ~Display() = default;

    virtual bool Open(SDLWindow& window) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Bits per pixel of the desktop, 0 when unknown.
    virtual uint32_t DesktopDepth() = 0;
    // The desktop's usable size, for the first window's scale.
    virtual Size DesktopSize() = 0;
    // Surfaces for a screen of the size in the pixel format.
    virtual bool CreateSurfaces(Size screen, uint32_t format) = 0;
    virtual void ReleaseSurfaces() = 0;
    virtual bool HasSurfaces() const = 0;
    virtual bool IsLost() const = 0;
    // Takes the rect of the back buffer to the screen and shows the frame.
    virtual bool Present(const BitmapInfo& backBuffer, const IntRect& rect) = 0;
    // Shows the picture darker from the next presentation on (a pause).
    virtual void SetDimmed(bool dimmed) = 0;
};

// The display of this platform.
std::unique_ptr<Display> CreatePlatformDisplay();

} // namespace KOLVO
