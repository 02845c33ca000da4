#pragma once

#include "render/Display.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace KOLVO {

// The display on an SDL renderer: one texture in the screen format takes the
// redrawn box of each frame and is drawn scaled into the window, letterboxed
// in black. A reset of the renderer's targets or device loses the surfaces
// until the manager restores them. Owned by the software manager.
class SDLDisplay : public Display {
public:
    SDLDisplay();
    ~SDLDisplay() override;

    bool Open(SDLWindow& window) override;
    void Close() override;
    bool IsOpen() const override { return m_renderer != nullptr; }
    uint32_t DesktopDepth() override;
    Size DesktopSize() override;
    bool CreateSurfaces(Size screen, uint32_t format) override;
    void ReleaseSurfaces() override;
    bool HasSurfaces() const override { return m_texture != nullptr; }
    bool IsLost() const override { return m_lost; }
    bool Present(const BitmapInfo& backBuffer, const IntRect& rect) override;
    void SetDimmed(bool dimmed) override;

    bool HandleSDLEvent(const void* event);

private:
    class EventHook;
    bool CreateRenderer();
    bool Upload(const BitmapInfo& backBuffer, const IntRect& box);

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    Size m_screen;
    uint32_t m_format { 0 };
    bool m_lost { false };
    bool m_deviceLost { false };
    bool m_software { false };
    bool m_dimmed { false };
    // The output size of the last whole presentation.
    IntRect m_presented;
    std::unique_ptr<EventHook> m_hook;
};

} // namespace KOLVO
