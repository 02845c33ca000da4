#pragma once

#include "core/String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KOLVO {

class SDLWindow;

// Timed input read from a file, a line per event: the frame number, then
// "move X Y", "down X Y", "up X Y" (an optional fourth number names the
// button: 0 primary, 1 secondary, 2 middle), "key KEY" (a press and a
// release; KEY is a DirectInput code or a key's name: a letter, "plus",
// "minus", "enter", "escape", "space" or "tab", after any of the modifiers
// "ctrl+", "alt+" and "shift+", which are held around it), "char C" (one
// character, or a number for its code) or "close". Coordinates are the
// title's pixels. At the start of each frame the events of that frame are
// pushed as SDL events, so that they take the path of real input. Owned by
// the software manager; borrows the window.
class SDLInputReplay {
public:
    struct Event {
        enum Kind { kMove, kDown, kUp, kKey, kChar, kClose };
        uint64_t frame { 0 };
        Kind kind { kMove };
        float x { 0 };
        float y { 0 };
        uint32_t value { 0 };
        // For keys: the value is an SDL scancode rather than a code, and the
        // modifiers held (kCtrl, kAlt, kShift).
        bool scancode { false };
        uint32_t modifiers { 0 };
    };
    static constexpr uint32_t kCtrl = 1, kAlt = 2, kShift = 4;

    ~SDLInputReplay();

    // Reads the events; false with a description of the first bad line.
    static bool Parse(const std::string& text, std::vector<Event>& events, String& problem);
    // Installs the replay as the frame hook; null (with the problem) when the
    // file cannot be read or has a bad line.
    static std::unique_ptr<SDLInputReplay> Start(const std::string& file, SDLWindow& window, String& problem);

    void RunFrame(uint64_t frame);

private:
    SDLInputReplay(std::vector<Event> events, SDLWindow& window);
    void Push(const Event& event);

    std::vector<Event> m_events;
    size_t m_next { 0 };
    SDLWindow& m_window;
};

} // namespace KOLVO
