/*
 * Checks how a window turns SDL events into key codes, characters, button presses and focus
 * changes for the title, and which keys it keeps for the player. The key table tests call the
 * conversion functions on their own. The window tests build SDL events by hand and pass them
 * straight to the window's handler, without the SDL queue, then compare what the observers
 * recorded. Their fixture sets the scale before it makes the manager, and takes its recorder off
 * before letting the manager go.
 */
#include "SoftwareTestSupport.h"
#include "app/PlayerSwitches.h"
#include "app/RunSettings.h"
#include "render/KeyboardObserver.h"
#include "render/MouseObserver.h"
#include "render/OSWindowObserver.h"
#include "render/PlatformWindow.h"
#include "render/SDLKeyTable.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace KOLVO;
using namespace KOLVO::Testing;

// A code of 0 means that the key has none. Letters go by what they type: the A position typing q
// gives 16, not the 30 of A. Where the keycode is no Latin letter, as with 0x430 on the F
// position, the position decides and gives 33.
TEST(SDLKeyTable, KeysGiveTheirCodesAndTheRestNothing)
{
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        // Matters for the keypad's digits: pad 9 gives 73 with Num Lock and 0 without it.
        bool numLock;
        uint32_t code;
    };
    const Case cases[] = {
        { "F11", SDL_SCANCODE_F11, SDLK_F11, true, 87 },
        { "F12", SDL_SCANCODE_F12, SDLK_F12, true, 88 },
        { "Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true, 1 },
        { "right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true, 42 },
        { "pad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, 28 },
        { "digit 0", SDL_SCANCODE_0, SDLK_0, true, 11 },
        { "digit 1", SDL_SCANCODE_1, SDLK_1, true, 2 },
        { "letter A", SDL_SCANCODE_A, SDLK_a, true, 30 },
        { "letter Z", SDL_SCANCODE_Z, SDLK_z, true, 44 },
        { "A where the layout has Q", SDL_SCANCODE_A, SDLK_q, true, 16 },
        { "a key of a non-Latin layout", SDL_SCANCODE_F, 0x430, true, 33 },
        { "a letter key giving punctuation", SDL_SCANCODE_Q, SDLK_QUOTE, true, 0 },
        { "pad 9 with Num Lock", SDL_SCANCODE_KP_9, SDLK_KP_9, true, 73 },
        { "pad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, false, 200 },
        { "pad 9 without Num Lock", SDL_SCANCODE_KP_9, SDLK_KP_9, false, 0 },
        { "pad divide", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, false, 181 },
        { "right Windows", SDL_SCANCODE_RGUI, SDLK_RGUI, true, 220 },
        { "Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, true, 0 },
        { "Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true, 0 },
        { "Alt", SDL_SCANCODE_LALT, SDLK_LALT, true, 0 },
        { "Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, true, 0 },
        { "Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, true, 0 },
        { "Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true, 0 },
        { "comma", SDL_SCANCODE_COMMA, SDLK_COMMA, true, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectInputKeyCode(c.scancode, c.keycode, c.numLock), c.code) << c.name;
}

TEST(SDLKeyTable, EveryCodeLeadsBackToAKeyGivingIt)
{
    for (uint32_t code = 1; code < 256; ++code) {
        int scancode = SDLScancodeForKeyCode(code);
        // Codes that no key produces are passed over, so the loop checks only that the two
        // directions agree.
        if (!scancode)
            continue;
        SDL_Keycode keycode = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
        // SDL's keycode depends on the active layout, where the A position may type another
        // letter. The letters are consecutive in both enums, so the same offset gives the US
        // letter and the result no longer depends on the machine.
        if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
            keycode = SDLK_a + (scancode - SDL_SCANCODE_A);
        // Num Lock counts as on, because some keypad keys have no code without it.
        EXPECT_EQ(DirectInputKeyCode(scancode, keycode, true), code) << code;
    }
    EXPECT_EQ(SDLScancodeForKeyCode(87), SDL_SCANCODE_F11);
    // Zero stands for no scancode, which is what the loop above tests for.
    EXPECT_EQ(SDLScancodeForKeyCode(0), 0);
}

namespace {

// Mouse and keyboard calls go into one list, so a test can compare their order as well as their
// content.
class Recorder : public MouseObserver, public KeyboardObserver {
public:
    void MouseMoved(Point p) override { Log("move", p); }
    void ButtonDown(Point p, uint32_t button) override { Log("down" + std::to_string(button), p); }
    void ButtonUp(Point p, uint32_t button) override { Log("up" + std::to_string(button), p); }
    void DoubleClick(Point p, uint32_t button) override { Log("double" + std::to_string(button), p); }
    void KeyDown(uint32_t key, bool repeat) override
    {
        // A repeat is marked with an r, so a held A gives "key30" and then "key30r".
        events.push_back("key" + std::to_string(key) + (repeat ? "r" : ""));
    }
    void KeyUp(uint32_t key) override { events.push_back("keyup" + std::to_string(key)); }
    void Character(uint32_t code, bool) override { events.push_back("char" + std::to_string(code)); }

    // Empties the list as it hands it over, so each check sees only what came since the last one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;

private:
    void Log(const std::string& what, Point p)
    {
        // Such a tiny position would print as 0 and look like a real point at the edge, so it gets
        // words of its own. The x alone decides.
        if (p.x > 0 && p.x < 1e-30f)
            events.push_back(what + " at the smallest float");
        else
            events.push_back(what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

class WindowWatcher : public OSWindowObserver {
public:
    void FocusChanged(bool gained) override { events.push_back(gained ? "focus" : "unfocus"); }
    void ActivationChanged(bool active) override { events.push_back(active ? "active" : "inactive"); }
    bool CanClose() override { return allowClose; }
    void Closed() override { events.push_back("closed"); }

    std::vector<std::string> events;
    // Starts by refusing, so a test has to allow the close before the window can go.
    bool allowClose { false };
};

class SDLWindowTest : public SoftwareTest {
protected:
    void SetUp() override
    {
        // The base resets the run settings, so it has to run before the scale is set, and the
        // scale has to be set before Make. A title of 64 x 48 then gets a window of 128 x 96.
        SoftwareTest::SetUp();
        RunSettings::Current().scale = 2;
        m_manager = Make(64, 48);
        ASSERT_TRUE(m_manager && m_manager->Window());
        m_manager->AddMouseObserver(&m_recorder, true);
        m_manager->AddKeyboardObserver(&m_recorder, true);
        // Drops anything recorded while the observers were being added.
        m_recorder.Take();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so there may be no
        // manager here.
        if (m_manager) {
            m_manager->RemoveMouseObserver(&m_recorder);
            m_manager->RemoveKeyboardObserver(&m_recorder);
        }
        // Let go before the base puts the run settings back to their defaults.
        m_manager = nullptr;
        SoftwareTest::TearDown();
    }

    // Valid only while the window is open, since the pointer is not checked. Id and the helpers
    // that build events depend on it too.
    PlatformWindow& Window() { return *m_manager->Window(); }
    uint32_t Id() { return Window().GetID(); }

    void Send(SDL_Event event) { Window().HandleSDLEvent(&event); }
    // The modifiers live only in the event, as SDL's own keyboard state is not touched. By default
    // Num Lock is on and nothing else is held.
    void Key(bool down, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod = KMOD_NUM, bool repeat = false)
    {
        SDL_Event event {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = Id();
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        Send(event);
    }
    void Text(const char* text)
    {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = Id();
        // SDL's text field is a fixed array: longer text is cut to fit and still ends with a zero.
        // One event may carry several characters.
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        Send(event);
    }
    // The position is in window pixels, twice the title's at this scale. A click count of 2 makes
    // the press a double click.
    void Button(bool down, uint8_t button, int x, int y, uint8_t clicks = 1)
    {
        SDL_Event event {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = Id();
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.clicks = clicks;
        Send(event);
    }
    void WindowEvent(uint8_t what)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = Id();
        event.window.event = what;
        Send(event);
    }

    RefPointer<SoftwareControlManager> m_manager;
    Recorder m_recorder;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(SDLWindowTest, KeysAndCharactersReachTheManager)
{
    Key(true, SDL_SCANCODE_F11, SDLK_F11);
    Key(false, SDL_SCANCODE_F11, SDLK_F11);
    // Page Up has no key code, so neither its press nor its release shows in the list below.
    Key(true, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP);
    Key(false, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP);
    Key(true, SDL_SCANCODE_A, SDLK_a);
    Text("a");
    Key(true, SDL_SCANCODE_A, SDLK_a, KMOD_NUM, true);
    Text("a");
    Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    // Characters without a key code still arrive.
    Text("\xC3\xA9,");
    // Return gives "char13" although no text event was sent for it, so the character comes from
    // the key press. The two bytes of the accented letter arrive as the single code 233.
    EXPECT_EQ(m_recorder.Take(),
        (Events { "key87", "keyup87", "key30", "char97", "key30r", "char97", "key28", "char13", "char233", "char44" }));
}

TEST_F(SDLWindowTest, AltShortcutsStayWithThePlayer)
{
    TempFolder config;
    std::string pictures = config / "shots";
    // The pictures folder is looked up through this file, so the screenshot lands in the temporary
    // folder and not among the user's own pictures.
    WriteFile(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"" + pictures + "\"\n");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate the pointer. Afterwards the pointer only
    // tells whether the variable was set at all.
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);

    ASSERT_FALSE(m_manager->GetDisplaySettings().fullscreen);
    const Uint32 style = SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE;
    // Taken before the switch to full screen, to compare with the flags after the return.
    Uint32 windowed = SDL_GetWindowFlags(Window().GetHandle()) & style;
    Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(m_manager->GetDisplaySettings().fullscreen);
    EXPECT_TRUE(Window().IsFullscreen());
    Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true);
    // The release comes with Alt no longer held, and still must not reach the title.
    Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_TRUE(m_manager->GetDisplaySettings().fullscreen) << "a held shortcut toggles once";

    Key(true, SDL_SCANCODE_S, SDLK_s, KMOD_RALT);
    // The text that the same press produces has to be held back along with the key.
    Text("s");
    Key(false, SDL_SCANCODE_S, SDLK_s);
    EXPECT_EQ(m_recorder.Take(), Events {});
    // Nothing above creates this folder, so the screenshot did. The check has to come first, as
    // listing a missing folder throws.
    ASSERT_TRUE(std::filesystem::is_directory(pictures));
    // The braces make an end iterator, so the distance is the number of entries: one press, one
    // picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures), {}), 1);

    // The keypad's Enter works the shortcut as well, and the second toggle leads back to the
    // window.
    Key(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT);
    EXPECT_FALSE(m_manager->GetDisplaySettings().fullscreen);
    EXPECT_FALSE(Window().IsFullscreen());
    EXPECT_EQ(m_manager->GetDisplaySettings().size, (Size { 64, 48 }));
    EXPECT_EQ(SDL_GetWindowFlags(Window().GetHandle()) & style, windowed) << "the window's style comes back";
    EXPECT_EQ(Window().GetClientSize(), (Size { 128, 96 }));

    // A variable that was unset is removed again, since an empty value would not be the same
    // thing.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The player's keys are found as the title's are: letters by what the layout
// shows (by position where it has no Latin letters), Plus and Minus by the
// keys that type them or the keypad's.
TEST_F(SDLWindowTest, ThePlayersKeysFollowTheLayout)
{
    struct Case {
        const char* what;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        uint16_t mod;
        bool mutes;
        int scaleStep;
        // What the title is told of the press and the release together.
        Events title;
    };
    const uint16_t ctrlAlt = KMOD_LCTRL | KMOD_LALT;
    // An empty last column does not always mean that the player took the key. The row with 0xDF
    // changes neither mute nor scale, and the title hears nothing because the key has no code. G
    // typed from the U position is no shortcut either, but has the code 34 and reaches the title.
    const Case cases[] = {
        { "U on a US layout", SDL_SCANCODE_U, SDLK_u, KMOD_LCTRL, true, 0, {} },
        { "U where the layout has it on F", SDL_SCANCODE_F, SDLK_u, KMOD_LCTRL, true, 0, {} },
        { "the U position giving G", SDL_SCANCODE_U, SDLK_g, KMOD_LCTRL, false, 0, { "key34", "keyup34" } },
        { "U's position on a non-Latin layout", SDL_SCANCODE_U, 0x433, KMOD_LCTRL, true, 0, {} },
        { "= (Plus with Shift)", SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrlAlt, false, 1, {} },
        { "a Plus key of its own", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, ctrlAlt, false, 1, {} },
        { "the keypad's Plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, ctrlAlt, false, 1, {} },
        { "Minus where the layout has it", SDL_SCANCODE_SLASH, SDLK_MINUS, ctrlAlt, false, -1, {} },
        { "the US Minus position giving another letter", SDL_SCANCODE_MINUS, 0xDF, ctrlAlt, false, 0, {} },
        { "the keypad's Minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, ctrlAlt, false, -1, {} },
    };
    PlayerSwitches& switches = PlayerSwitches::Instance();
    for (const Case& c : cases) {
        // The shortcut toggles, so each row has to start from unmuted.
        switches.SetMuted(false);
        // The scale carries over from row to row, up three times and down twice over the table, so
        // each row compares with the value just before its press.
        float scale = m_manager->WindowScale();
        Key(true, c.scancode, c.keycode, uint16_t(KMOD_NUM | c.mod));
        EXPECT_EQ(switches.Muted(), c.mutes) << c.what;
        EXPECT_EQ(m_manager->WindowScale(), scale + float(c.scaleStep)) << c.what;
        // A key the player took is taken whole: its release stays too.
        Key(false, c.scancode, c.keycode, KMOD_NUM);
        EXPECT_EQ(m_recorder.Take(), c.title) << c.what;
    }
    switches.SetMuted(false);
}

TEST_F(SDLWindowTest, ButtonsHoldTheCaptureUntilTheLastIsReleased)
{
    // The window is twice the title's size: positions come in title pixels.
    Button(true, SDL_BUTTON_LEFT, 21, 11);
    // Each held button sets the bit of its title number: left is 0, right is 1 and middle is 2.
    // SDL counts left, middle, right, so the numbers cannot be passed on as they are.
    EXPECT_EQ(Window().CaptureMask(), 0x1u);
    Button(true, SDL_BUTTON_RIGHT, 40, 40, 2);
    EXPECT_EQ(Window().CaptureMask(), 0x3u);
    Button(false, SDL_BUTTON_LEFT, 41, 40);
    EXPECT_EQ(Window().CaptureMask(), 0x2u);
    Button(false, SDL_BUTTON_RIGHT, 41, 40);
    EXPECT_EQ(Window().CaptureMask(), 0x0u);
    Button(true, SDL_BUTTON_X1, 1, 1);
    EXPECT_EQ(Window().CaptureMask(), 0x0u) << "other buttons are not the title's";
    // Window position 21,11 is 10.5,5.5 in title pixels, which the recorder cuts to 10,5. The
    // second button was sent with two clicks, so it shows as a double click in place of a press.
    EXPECT_EQ(m_recorder.Take(), (Events { "down0 10,5", "double1 20,20", "up0 20,20", "up1 20,20" }));

    // Losing the capture lets go of every held button.
    Button(true, SDL_BUTTON_MIDDLE, 2, 2);
    Button(true, SDL_BUTTON_LEFT, 2, 2);
    m_recorder.Take();
    // Losing the focus ends the capture. The releases come in the order of button numbers, not of
    // the presses, and with a tiny position in place of a real one.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Window().CaptureMask(), 0x0u);
    EXPECT_EQ(m_recorder.Take(), (Events { "up0 at the smallest float", "up2 at the smallest float" }));
}

TEST_F(SDLWindowTest, FocusActivationAndClose)
{
    RefPointer<WindowWatcher> watcher(new WindowWatcher);
    watcher->AttachTo(m_manager.Get());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Activation is reported before focus, both when gaining and when losing it.
    EXPECT_EQ(watcher->events, (Events { "active", "focus", "inactive", "unfocus" }));
    watcher->events.clear();

    // An event of another window is not this one's.
    SDL_Event other {};
    other.type = SDL_WINDOWEVENT;
    other.window.windowID = Id() + 1;
    other.window.event = SDL_WINDOWEVENT_CLOSE;
    // The return value tells that the window did not take the event.
    EXPECT_FALSE(Window().HandleSDLEvent(&other));

    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(m_manager->Window()) << "an observer refused";
    watcher->allowClose = true;
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The manager outlives its window here, so Window and Id cannot be used from this point on.
    EXPECT_FALSE(m_manager->Window());
    // A single entry: the refused attempt did not report a close.
    EXPECT_EQ(watcher->events, (Events { "closed" }));
    watcher->Detach();
}
