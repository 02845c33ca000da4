#pragma once

#include "render/BaseControlManager.h"

#include <memory>

namespace KOLVO {

class PlatformWindow;
class SDLTechnology;

// The manager of a window of the platform: it owns the window, which sends
// it the window system's events, and holds the window technology.
class PlatformControlManager : public BaseControlManager {
public:
    PlatformControlManager();
    ~PlatformControlManager() override;

    void* GetWindowHandle() override;
    bool Initialize() override;
    void WindowClosed() override;

    // Copies a window rect from the back buffer to the screen.
    virtual void Repaint(const Rect& rect) = 0;
    virtual void DisplayChanged() { }
    // Without a cursor control the system arrow shows; true then.
    virtual bool SetSystemCursor();
    // Lets every body answer a power event; false when one refuses.
    virtual bool PowerEvent(uint32_t code);
    // The player's own shortcuts.
    virtual void ToggleFullscreen() { }
    virtual void SaveScreenshot() { }
    // One whole scale larger (1) or smaller (-1), within the screen.
    virtual void StepWindowScale(int step) { }

    PlatformWindow* Window() const { return m_window.get(); }

protected:
    // A window made by the display when its settings first apply.
    bool CreateWindow(std::unique_ptr<PlatformWindow> window);
    // Called once the window system has destroyed the window.
    void DropWindow();

private:
    RefPointer<SDLTechnology> m_technology;
    std::unique_ptr<PlatformWindow> m_window;
    // A window destroyed from inside its own event stays until the next
    // chance to free it.
    std::unique_ptr<PlatformWindow> m_closed;
};

} // namespace KOLVO
