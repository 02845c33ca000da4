/*
 * Wraps one SDL window and turns the SDL events meant for it into window messages. Creating the
 * window registers a hook with the event dispatcher; each event then goes through the hook to
 * HandleSDLEvent, which filters it by window ID, builds a message and passes it to HandleMessage.
 * Pointer positions are converted on the way from window coordinates to the title's logical pixels
 * through the letterbox rectangle. The player's own key chords are taken out before the title's
 * key messages are made. A null m_window means closed, and the methods that need a window test it
 * first.
 */
#include "render/SDLWindow.h"

#include "app/RunSettings.h"
#include "app/SDLEventDispatch.h"
#include "render/Letterbox.h"
#include "render/SDLKeyTable.h"
#include "render/SDLTechnology.h"
#include "render/SDLX11WindowManager.h"

#include <SDL.h>

#include <cmath>

namespace KOLVO {

namespace {

// The value has two bits, and the tests below accept either of them as a caption.
constexpr uint32_t kStyleCaption = 0x00C00000;
constexpr uint32_t kStyleThickFrame = 0x00040000;

// SDL counts left, middle, right from 1, so the order has to be mapped rather than shifted. With
// -1 the caller consumes the event but sends no message.
int32_t ButtonNumber(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// The characters the keyboard gives without text input, as the system's
// key translation gave them.
uint32_t ControlCharacter(SDL_Scancode scancode)
{
    // SDL delivers no text input event for these keys, so their characters are made from the key
    // press instead; 0 means the key has none.
    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return 13;
    case SDL_SCANCODE_BACKSPACE:
        return 8;
    case SDL_SCANCODE_TAB:
        return 9;
    case SDL_SCANCODE_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

// The DirectInput codes of the player's own keys.
constexpr uint32_t kReturnKey = 28, kLetterS = 31, kLetterU = 22, kLetterP = 25;

// The keys the player keeps for itself; the title never sees them. Letters
// are those the layout shows, as for the title's own keys; Plus and Minus
// are the keys that type them (Plus is Shift+= on many layouts, a key of its
// own on others) and the keypad's.
bool PlayerHotkey(const SDL_Keysym& key, WindowMessage& message)
{
    bool alt = (key.mod & KMOD_ALT) != 0;
    bool ctrl = (key.mod & KMOD_CTRL) != 0;
    // Num Lock is passed as on because only Return and letters are compared, which it does not
    // affect. Keypad Enter shares code 28, so Alt with it toggles full screen too.
    uint32_t code = DirectInputKeyCode(key.scancode, key.sym, true);
    // Each chord with one modifier requires the other to be up: Ctrl+Alt+S is no screenshot and
    // goes on to the title. Shift is not looked at.
    if (alt && !ctrl && code == kReturnKey) {
        message.type = WindowMessage::kToggleFullscreen;
        return true;
    }
    if (alt && !ctrl && code == kLetterS) {
        message.type = WindowMessage::kScreenshot;
        return true;
    }
    if (ctrl && !alt && (code == kLetterU || code == kLetterP)) {
        message.type = code == kLetterU ? WindowMessage::kToggleMute : WindowMessage::kTogglePause;
        return true;
    }
    bool plus = key.sym == SDLK_EQUALS || key.sym == SDLK_PLUS || key.scancode == SDL_SCANCODE_KP_PLUS;
    bool minus = key.sym == SDLK_MINUS || key.scancode == SDL_SCANCODE_KP_MINUS;
    if (ctrl && alt && (plus || minus)) {
        message.type = WindowMessage::kStepScale;
        // 1 steps the scale up, 0 steps it down.
        message.code = plus ? 1 : 0;
        return true;
    }
    return false;
}

} // namespace

// Adapts the dispatcher's handler interface to the window. It holds a plain reference, so it must
// be unregistered before the window goes; Detach does that.
class SDLWindow::EventHook : public SDLEventHandler {
public:
    explicit EventHook(SDLWindow& window)
        : m_window(window)
    {
    }
    bool HandleEvent(const SDL_Event& event) override { return m_window.HandleSDLEvent(&event); }

private:
    SDLWindow& m_window;
};

SDLWindow::SDLWindow() = default;

// Closes a window that Destroy has not already closed. Unlike Destroy it sends no kDestroy
// message.
SDLWindow::~SDLWindow()
{
    if (m_window) {
        SDL_Window* window = m_window;
        m_window = nullptr;
        Detach();
        SDL_DestroyWindow(window);
    }
}

bool SDLWindow::Create(const String& title, Point position, Size size, uint32_t style, bool bringToFront)
{
    // One object holds one window at a time; after Destroy the pointer is null again and Create
    // can be called anew.
    if (m_window)
        return false;
    RefPointer<SDLTechnology> technology = SDLTechnology::Get();
    if (!technology)
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (style & kStyleThickFrame)
        flags |= SDL_WINDOW_RESIZABLE;
    if (!(style & kStyleCaption))
        flags |= SDL_WINDOW_BORDERLESS;
    // A size that truncates to 0, such as 0.5, becomes 1.
    int width = std::max(1, int(size.width));
    int height = std::max(1, int(size.height));
    SDL_Window* window
        = SDL_CreateWindow(title.ToUtf8().c_str(), int(position.x), int(position.y), width, height, flags);
    if (!window)
        return false;
    // The hook is registered before the window is shown, so that it is in place for the events
    // that showing causes.
    Attach(window);
    if (style & kWindowVisible)
        Show(bringToFront);
    else if (bringToFront)
        SDL_RaiseWindow(window);
    return true;
}

void SDLWindow::Attach(SDL_Window* window)
{
    m_window = window;
    // The window takes its own reference, which keeps the technology alive even after the registry
    // lets go of it.
    m_technology = SDLTechnology::Get();
    if (!m_hook)
        m_hook = std::make_unique<EventHook>(*this);
    AddSDLEventHandler(m_hook.get());
}

void SDLWindow::Detach()
{
    // The hook is only unregistered here; the window still owns it and the next Attach registers
    // it again.
    if (m_hook)
        RemoveSDLEventHandler(m_hook.get());
    m_technology = nullptr;
}

// Closes the window and reports it once; a second call returns false and sends nothing.
bool SDLWindow::Destroy()
{
    if (!m_window)
        return false;
    SDL_Window* window = m_window;
    // Cleared before anything else, so that GetID gives 0 and events arriving during the teardown
    // no longer match this window.
    m_window = nullptr;
    if (m_captured)
        SDL_CaptureMouse(SDL_FALSE);
    m_captured = false;
    SDL_DestroyWindow(window);
    Detach();
    // Sent last: a handler already sees a closed window, with an empty client size and ID 0.
    WindowMessage message;
    message.type = WindowMessage::kDestroy;
    HandleMessage(message);
    return true;
}

// Ignores the message; Send drops the result in any case.
int64_t SDLWindow::HandleMessage(const WindowMessage&)
{
    return 0;
}

bool SDLWindow::SetTitle(const String& title)
{
    if (!m_window)
        return false;
    SDL_SetWindowTitle(m_window, title.ToUtf8().c_str());
    return true;
}

void SDLWindow::SetStyle(uint32_t style)
{
    if (!m_window)
        return;
    SDL_SetWindowBordered(m_window, (style & kStyleCaption) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_window, (style & kStyleThickFrame) ? SDL_TRUE : SDL_FALSE);
}

bool SDLWindow::SetFullscreen(bool fullscreen)
{
    if (!m_window)
        return false;
    // Besides saving work, this protects the saved rectangle: a second request while covering the
    // display would store the display's bounds as the windowed ones.
    if (fullscreen == IsFullscreen())
        return true;
    // Desktop full screen asks the window manager; with none, nobody would
    // answer and the window would keep its size while drawing as if it
    // covered the display, so it is made to cover the display by hand.
    if (fullscreen && !X11HasWindowManager(m_window)) {
        SDL_Rect bounds;
        int index = SDL_GetWindowDisplayIndex(m_window);
        // An unknown display falls back to the first. Failure returns before any state has
        // changed.
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0)
            return false;
        // Saved as x, y, width, height before the window is touched: a 640 by 480 window at 100,
        // 80 is kept as 100, 80, 640, 480.
        SDL_GetWindowPosition(m_window, &m_windowedRect[0], &m_windowedRect[1]);
        SDL_GetWindowSize(m_window, &m_windowedRect[2], &m_windowedRect[3]);
        // SDL sets no full screen flag on a window that is merely sized to the display, so
        // IsFullscreen relies on this one.
        m_coveringDisplay = true;
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
        SDL_SetWindowSize(m_window, bounds.w, bounds.h);
        SDL_RaiseWindow(m_window);
        return true;
    }
    // Leaving depends on how full screen was entered, not on whether a window manager is running
    // now.
    if (!fullscreen && m_coveringDisplay) {
        m_coveringDisplay = false;
        SDL_SetWindowSize(m_window, m_windowedRect[2], m_windowedRect[3]);
        SDL_SetWindowPosition(m_window, m_windowedRect[0], m_windowedRect[1]);
        return true;
    }
    return SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SDLWindow::IsFullscreen() const
{
    // SDL's desktop full screen value contains the SDL_WINDOW_FULLSCREEN bit, so one test covers
    // both kinds.
    return m_window && (m_coveringDisplay || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN));
}

bool SDLWindow::SetClientRect(Point position, Size size)
{
    // Sizes below 1 are refused here, where Create raises them to 1.
    if (!m_window || size.width < 1 || size.height < 1)
        return false;
    SDL_SetWindowSize(m_window, int(size.width), int(size.height));
    SDL_SetWindowPosition(m_window, int(position.x), int(position.y));
    return true;
}

bool SDLWindow::SetClientSize(Size size)
{
    if (!m_window || size.width < 1 || size.height < 1)
        return false;
    SDL_SetWindowSize(m_window, int(size.width), int(size.height));
    return true;
}

Size SDLWindow::GetClientSize() const
{
    if (!m_window)
        return {};
    int width = 0, height = 0;
    // These are window units, the same as in SDL's mouse events, and not the drawable's pixels,
    // which can be more on a high-density display.
    SDL_GetWindowSize(m_window, &width, &height);
    return { float(width), float(height) };
}

void SDLWindow::Show(bool bringToFront)
{
    if (!m_window)
        return;
    SDL_ShowWindow(m_window);
    if (bringToFront)
        SDL_RaiseWindow(m_window);
}

void SDLWindow::CaptureMouse(bool capture)
{
    if (capture == m_captured)
        return;
    // Records what was asked for, even if SDL refuses; Destroy and the loss of focus go by it.
    m_captured = capture;
    // Drivers without a pointer to capture (offscreen) refuse; nothing is lost.
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void SDLWindow::ShowSystemCursor(bool show)
{
    if (show == m_cursorShown)
        return;
    m_cursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

uint32_t SDLWindow::GetID() const
{
    return m_window ? SDL_GetWindowID(m_window) : 0;
}

Point SDLWindow::WindowToLogical(float x, float y) const
{
    Size outer = GetClientSize();
    // Written as a negation so that a NaN size also counts as unset; the point is then returned
    // unscaled.
    if (!(m_logical.width > 0 && m_logical.height > 0))
        return { x, y };
    IntRect box = LetterboxRect(outer, m_logical, RunSettings::Current().WholeScales());
    if (box.IsEmpty())
        return { x, y };
    // Half a pixel is added to map pixel centres. With a box 640 wide at left 80 and a logical
    // width of 320, x 81 gives 0.75 and so 0, and x 82 gives 1. Points outside are not clamped: x
    // 79 gives -0.25, which floor makes -1 where truncation would give 0, a point inside the
    // title.
    return { std::floor((x + 0.5f - float(box.left)) * m_logical.width / float(box.Width())),
        std::floor((y + 0.5f - float(box.top)) * m_logical.height / float(box.Height())) };
}

Point SDLWindow::LogicalToWindow(Point point) const
{
    Size outer = GetClientSize();
    if (!(m_logical.width > 0 && m_logical.height > 0))
        return point;
    IntRect box = LetterboxRect(outer, m_logical, RunSettings::Current().WholeScales());
    if (box.IsEmpty())
        return point;
    // The inverse, aimed at the middle of the scaled pixel: with the same box, 0 gives 81, which
    // converts back to 0. When the picture is shrunk, several logical pixels can share one window
    // pixel and the round trip is no longer exact.
    return { std::floor(float(box.left) + (point.x + 0.5f) * float(box.Width()) / m_logical.width),
        std::floor(float(box.top) + (point.y + 0.5f) * float(box.Height()) / m_logical.height) };
}

void SDLWindow::Send(const WindowMessage& message)
{
    HandleMessage(message);
}

// Returns true for events that belong to this window, even when no message comes of them, and
// false for the others.
bool SDLWindow::HandleSDLEvent(const void* raw)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    WindowMessage message;
    // These events concern the application or a display and name no window, so they are handled
    // before the ID test and answered with false even after a message was sent.
    switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        if (!m_window)
            return false;
        message.type = WindowMessage::kPower;
        message.code = event.type == SDL_APP_WILLENTERBACKGROUND ? kPowerSuspending : kPowerResumed;
        Send(message);
        return false;
    case SDL_DISPLAYEVENT:
        if (!m_window)
            return false;
        message.type = WindowMessage::kDisplayChange;
        Send(message);
        return false;
    default:
        break;
    }

    uint32_t id = GetID();
    if (!id)
        return false;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id)
            return false;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            message.type = WindowMessage::kClose;
            Send(message);
            break;
        case SDL_WINDOWEVENT_MOVED:
            message.type = WindowMessage::kMove;
            // Screen coordinates as SDL reports them, not logical pixels.
            message.point = { float(event.window.data1), float(event.window.data2) };
            Send(message);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
            message.type = WindowMessage::kShow;
            message.flag = event.window.event == SDL_WINDOWEVENT_SHOWN;
            Send(message);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            message.type = WindowMessage::kActivate;
            message.flag = true;
            Send(message);
            message.type = WindowMessage::kSetFocus;
            Send(message);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The loss of capture is told before the deactivation and the loss of focus.
            if (m_captured) {
                message.type = WindowMessage::kCaptureChanged;
                Send(message);
            }
            message.type = WindowMessage::kActivate;
            message.flag = false;
            Send(message);
            message.type = WindowMessage::kKillFocus;
            Send(message);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            message.type = WindowMessage::kPaint;
            // SDL gives no damaged area, so the whole logical picture is repainted.
            message.rect = { 0, 0, m_logical.width, m_logical.height };
            Send(message);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            message.type = WindowMessage::kSize;
            // The title's logical size is sent, not the window's new one: resizing changes the
            // scale, not the title's area. The rectangle below is read after this message, so it
            // follows a logical size changed by the handler.
            message.size = m_logical;
            Send(message);
            message.type = WindowMessage::kPaint;
            message.rect = { 0, 0, m_logical.width, m_logical.height };
            Send(message);
            break;
        case SDL_WINDOWEVENT_ENTER:
            message.type = WindowMessage::kSetCursor;
            Send(message);
            break;
        case SDL_WINDOWEVENT_LEAVE: {
            // The pointer goes on outside: tell where, so rollovers end.
            int x = 0, y = 0, left = 0, top = 0;
            // The global position less the window's origin gives window coordinates: pointer 90,
            // 60 with the window at 100, 50 is -10, 10, which stays outside after conversion.
            SDL_GetGlobalMouseState(&x, &y);
            SDL_GetWindowPosition(m_window, &left, &top);
            message.type = WindowMessage::kMouseMove;
            message.point = WindowToLogical(float(x - left), float(y - top));
            Send(message);
            break;
        }
        default:
            break;
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID != id)
            return false;
        // The cursor is settled before the move is reported.
        message.type = WindowMessage::kSetCursor;
        Send(message);
        message.type = WindowMessage::kMouseMove;
        message.point = WindowToLogical(float(event.motion.x), float(event.motion.y));
        Send(message);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.windowID != id)
            return false;
        int32_t button = ButtonNumber(event.button.button);
        if (button < 0)
            return true;
        // Presses counted 1, 2, 3, 4 give the double-click flag false, true, false, true; a
        // release never has it.
        message.type = event.type == SDL_MOUSEBUTTONDOWN ? WindowMessage::kButtonDown : WindowMessage::kButtonUp;
        message.button = uint32_t(button);
        // The system counted clicks in pairs: a third press is a plain one.
        message.doubleClick
            = event.type == SDL_MOUSEBUTTONDOWN && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
        message.point = WindowToLogical(float(event.button.x), float(event.button.y));
        Send(message);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.windowID != id)
            return false;
        SDL_Scancode scancode = event.key.keysym.scancode;
        bool down = event.type == SDL_KEYDOWN;
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        // One bit per key, 32 to a word: Return is scancode 40, so word 1, bit 8. The mask keeps
        // the word index from 0 to 7.
        uint32_t slot = uint32_t(scancode) & 0xFF;
        uint32_t bit = 1u << (slot % 32);
        // The release of a swallowed key is dropped whatever modifiers are held by now. If Alt is
        // let go before S, the title would otherwise get a key up with no key down.
        if (!down && (m_swallowed[slot / 32] & bit)) {
            m_swallowed[slot / 32] &= ~bit;
            return true;
        }
        m_swallowText = false;
        if (down && PlayerHotkey(event.key.keysym, message)) {
            m_swallowed[slot / 32] |= bit;
            // The chord's key may also produce text, which arrives as a separate event; the flag
            // drops it and lasts until that event or the next key event that gets this far.
            m_swallowText = true;
            // Held down, a toggle fires once, while the scale steps on with each repeat.
            if (!event.key.repeat || message.type == WindowMessage::kStepScale)
                Send(message);
            return true;
        }
        bool numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
        uint32_t code = DirectInputKeyCode(scancode, event.key.keysym.sym, numLock);
        // Text events carry no repeat flag, so the one from the key is kept for them.
        m_lastRepeat = event.key.repeat != 0;
        if (code) {
            message.type = down ? WindowMessage::kKeyDown : WindowMessage::kKeyUp;
            message.code = code;
            message.flag = event.key.repeat != 0;
            Send(message);
        }
        // The character follows its key down message. A key without a code can still reach the
        // steps from here on.
        if (down && !alt) {
            if (uint32_t character = ControlCharacter(scancode)) {
                message.type = WindowMessage::kCharacter;
                message.code = character;
                message.flag = event.key.repeat != 0;
                Send(message);
            }
        }
        // Without a window manager nothing turns Alt+F4 into a close.
        if (down && alt && scancode == SDL_SCANCODE_F4 && !event.key.repeat && GetID()) {
            // F4 has already gone to the title as a key, so its code and flag are cleared from the
            // message. The handler may have closed the window meanwhile, which is why the ID is
            // tested again.
            message = {};
            message.type = WindowMessage::kClose;
            Send(message);
        }
        return true;
    }
    case SDL_TEXTINPUT: {
        if (event.text.windowID != id)
            return false;
        // Only one text event is dropped for each chord.
        if (m_swallowText) {
            m_swallowText = false;
            return true;
        }
        String text = String::FromUtf8(event.text.text);
        // An input method can commit several characters in one event; each element of the string
        // gets its own message.
        for (uint32_t i = 0; i < text.Length(); ++i) {
            message.type = WindowMessage::kCharacter;
            message.code = text[i];
            message.flag = m_lastRepeat;
            Send(message);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace KOLVO
