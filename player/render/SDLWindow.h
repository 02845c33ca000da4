#pragma once

#include "core/Geometry.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "render/WindowMessage.h"

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace KOLVO {

class SDLTechnology;

// Window style bits as the window is asked for them.
constexpr uint32_t kWindowClipChildren = 0x06000000;
constexpr uint32_t kWindowTitled = 0x00C80000;
constexpr uint32_t kWindowPopup = 0x80000000;
constexpr uint32_t kWindowSizable = 0x00840000;
constexpr uint32_t kWindowVisible = 0x10000000;

// A thin wrapper of one SDL window: it turns the window's SDL events into
// window messages for HandleMessage. Not reference counted; its owner
// destroys it. Holds the window technology while the window exists.
class SDLWindow {
public:
    SDLWindow();
    virtual ~SDLWindow();
    SDLWindow(const SDLWindow&) = delete;
    SDLWindow& operator=(const SDLWindow&) = delete;

    // A hidden window of the client size (in window pixels) at the position.
    virtual bool Create(const String& title, Point position, Size size, uint32_t style, bool bringToFront);
    virtual bool Destroy();
    SDL_Window* GetHandle() const { return m_window; }
    virtual void Attach(SDL_Window* window);
    virtual void Detach();
    // Answers as the window procedure would; 0 by default.
    virtual int64_t HandleMessage(const WindowMessage& message);

    bool SetTitle(const String& title);
    void SetStyle(uint32_t style);
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // Moves and sizes the client area (window pixels).
    bool SetClientRect(Point position, Size size);
    // Sizes the client area where it stands.
    bool SetClientSize(Size size);
    Size GetClientSize() const;
    void Show(bool bringToFront);
    void CaptureMouse(bool capture);
    void ShowSystemCursor(bool show);
    // The title's picture size, for the pointer's coordinates.
    void SetLogicalSize(Size size) { m_logical = size; }
    // Window coordinates of a point of the title's picture (its pixel's
    // centre), as an input replay sends them.
    Point LogicalToWindow(Point point) const;
    Point WindowToLogical(float x, float y) const;
    uint32_t GetID() const;

    // Turns one SDL event into messages; false when it is not this window's.
    bool HandleSDLEvent(const void* event);

private:
    class EventHook;
    void Send(const WindowMessage& message);

    SDL_Window* m_window { nullptr };
    RefPointer<SDLTechnology> m_technology;
    std::unique_ptr<EventHook> m_hook;
    Size m_logical;
    bool m_cursorShown { true };
    bool m_captured { false };
    // Keys whose press was a player shortcut: their release stays too.
    uint32_t m_swallowed[8] {};
    bool m_swallowText { false };
    bool m_lastRepeat { false };
    // Full screen made by hand, without a window manager to ask: the window
    // covers its display without a frame, and goes back to this rect.
    bool m_coveringDisplay { false };
    int m_windowedRect[4] {};
};

} // namespace KOLVO
