/*
 * Plays a text file of input into the program as SDL events. Start reads the file, Parse turns its
 * lines into events in frame order, and a frame hook calls RunFrame, which pushes the due ones
 * into SDL's queue, where real input arrives as well. A single bad line keeps the replay from
 * starting. The hook holds a bare pointer to the replay, so the destructor has to clear it.
 */
#include "render/SDLInputReplay.h"

#include "app/SDLEventDispatch.h"
#include "render/SDLKeyTable.h"
#include "render/SDLWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <sstream>

namespace KOLVO {

namespace {

// A coordinate: a plain number well inside what the window's pixels can be
// (no infinities or not-a-number, which no pixel converts from).
bool Number(const std::string& text, float& out)
{
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing text, so "12px" fails. Not-a-number parses, but fails the
    // range comparisons.
    return problem == std::errc() && end == text.data() + text.size() && out >= -1e6f && out <= 1e6f;
}

bool Count(const std::string& text, uint64_t& out)
{
    // Parsing into an unsigned type refuses a minus sign, and a value beyond 64 bits is reported
    // as a problem.
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size();
}

uint8_t SDLButton(uint32_t button)
{
    // The file counts primary 0, secondary 1, middle 2, while SDL has left 1, middle 2, right 3,
    // so the number can't be passed straight through.
    switch (button) {
    case 1:
        return SDL_BUTTON_RIGHT;
    case 2:
        return SDL_BUTTON_MIDDLE;
    default:
        return SDL_BUTTON_LEFT;
    }
}

// A key's name as the input file writes it, lower case.
SDL_Scancode NamedKey(const std::string& name)
{
    // SDL's letter scancodes run from A to Z without a gap: "c" is SDL_SCANCODE_A + 2.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return SDL_Scancode(SDL_SCANCODE_A + (name[0] - 'a'));
    // The + sign joins modifiers to a key, so that key needs a spelled-out name; "plus" and
    // "minus" are the number pad's keys.
    static const struct {
        const char* name;
        SDL_Scancode scancode;
    } kNames[]
        = { { "plus", SDL_SCANCODE_KP_PLUS }, { "minus", SDL_SCANCODE_KP_MINUS }, { "enter", SDL_SCANCODE_RETURN },
              { "escape", SDL_SCANCODE_ESCAPE }, { "space", SDL_SCANCODE_SPACE }, { "tab", SDL_SCANCODE_TAB } };
    for (const auto& entry : kNames)
        if (name == entry.name)
            return entry.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

// "ctrl+alt+u" into its modifiers and its key; false for an unknown word.
bool ParseKey(std::string text, SDLInputReplay::Event& event)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    event.modifiers = 0;
    // Each round takes one modifier off the front: "ctrl+alt+u" becomes "alt+u", then "u". A plus
    // at the very end does not split, so "ctrl+" stays whole and fails below as an unknown key.
    for (size_t plus = text.find('+'); plus != std::string::npos && plus + 1 < text.size(); plus = text.find('+')) {
        std::string word = text.substr(0, plus);
        if (word == "ctrl")
            event.modifiers |= SDLInputReplay::kCtrl;
        else if (word == "alt")
            event.modifiers |= SDLInputReplay::kAlt;
        else if (word == "shift")
            event.modifiers |= SDLInputReplay::kShift;
        else
            return false;
        text.erase(0, plus + 1);
    }
    uint64_t code = 0;
    // A number is a key code, which Push later looks up, and not a scancode. It is tried before
    // the names, so "5" means code 5 and not the digit key. The range is checked on the 64-bit
    // value, before the cast could hide a large one.
    if (Count(text, code)) {
        event.scancode = false;
        event.value = uint32_t(code);
        return code > 0 && code <= 255;
    }
    SDL_Scancode scancode = NamedKey(text);
    event.scancode = true;
    event.value = uint32_t(scancode);
    return scancode != SDL_SCANCODE_UNKNOWN;
}

} // namespace

SDLInputReplay::SDLInputReplay(std::vector<Event> events, SDLWindow& window)
    : m_events(std::move(events))
    , m_window(window)
{
}

SDLInputReplay::~SDLInputReplay()
{
    // The hook set by Start points at this object and would be called on freed memory.
    SetSDLFrameHook(nullptr);
}

// A line is a frame, a kind and its arguments: "120 down 50 80 1" presses the secondary button at
// 50, 80 in frame 120. Blank lines and those starting with # are skipped but still counted, so the
// reported number matches the file. After a failure the vector holds the events before the bad
// line.
bool SDLInputReplay::Parse(const std::string& text, std::vector<Event>& events, String& problem)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Splitting into words would drop the carriage return anyway; removing it keeps it out of
        // the problem text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (parts.empty() || parts[0][0] == '#')
            continue;
        Event event;
        // When this fails, the branches below are passed over, as each tests good first, and the
        // line ends in the last one.
        bool good = parts.size() >= 2 && Count(parts[0], event.frame);
        const std::string what = good ? parts[1] : std::string();
        if (good && (what == "move" || what == "down" || what == "up")) {
            event.kind = what == "move" ? Event::kMove : what == "down" ? Event::kDown : Event::kUp;
            uint64_t button = 0;
            // A move takes exactly two coordinates; down and up may add a button, which is 0, the
            // primary, when left out.
            good = (parts.size() == 4 || (parts.size() == 5 && what != "move")) && Number(parts[2], event.x)
                && Number(parts[3], event.y) && (parts.size() == 4 || (Count(parts[4], button) && button <= 2));
            event.value = uint32_t(button);
        } else if (good && what == "key") {
            event.kind = Event::kKey;
            good = parts.size() == 3 && ParseKey(parts[2], event);
        } else if (good && what == "char") {
            event.kind = Event::kChar;
            good = parts.size() == 3;
            if (good) {
                String character = String::FromUtf8(parts[2]);
                uint64_t code = 0;
                // A single character stands for itself, so "7" types the digit 7, while "65" is
                // read as a code and types A. Longer text that isn't a number from 1 to 65535 is
                // refused.
                if (character.Length() == 1)
                    event.value = character[0];
                else if (Count(parts[2], code) && code > 0 && code <= 0xFFFF)
                    event.value = uint32_t(code);
                else
                    good = false;
            }
        } else if (good && what == "close") {
            event.kind = Event::kClose;
            good = parts.size() == 2;
        } else {
            good = false;
        }
        if (!good) {
            problem = String("bad input line ");
            problem.AppendInt(number).Append(": ").Append(String::FromUtf8(line));
            return false;
        }
        events.push_back(event);
    }
    // RunFrame needs ascending frames. The sort is stable so that events of one frame keep the
    // file's order, and a press stays ahead of the release written after it.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

std::unique_ptr<SDLInputReplay> SDLInputReplay::Start(const std::string& file, SDLWindow& window, String& problem)
{
    size_t size = 0;
    void* data = SDL_LoadFile(file.c_str(), &size);
    if (!data) {
        problem = String("cannot read the input file ") + String::FromUtf8(file);
        return nullptr;
    }
    std::string text(static_cast<const char*>(data), size);
    SDL_free(data);
    std::vector<Event> events;
    if (!Parse(text, events, problem)) {
        problem = String::FromUtf8(file) + String(": ") + problem;
        return nullptr;
    }
    std::unique_ptr<SDLInputReplay> replay(new SDLInputReplay(std::move(events), window));
    SDLInputReplay* self = replay.get();
    // Set only once the file has parsed. The pointer stays good when the caller moves the
    // unique_ptr, since the object itself doesn't move.
    SetSDLFrameHook([self](uint64_t frame) { self->RunFrame(frame); });
    return replay;
}

void SDLInputReplay::RunFrame(uint64_t frame)
{
    // The comparison is "at or before", so events of a frame number that was passed over go out at
    // the next call. m_next only grows, so each event is pushed once.
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
        Push(m_events[m_next++]);
}

void SDLInputReplay::Push(const Event& event)
{
    uint32_t id = m_window.GetID();
    // Without a window the event is lost, not postponed: RunFrame has already stepped past it.
    if (!id)
        return;
    // The file gives logical coordinates and SDL's mouse events carry window ones, so the point is
    // converted when it is pushed, with the window as it is then.
    Point at = m_window.LogicalToWindow({ event.x, event.y });
    SDL_Event sdl {};
    switch (event.kind) {
    case Event::kMove:
        sdl.type = SDL_MOUSEMOTION;
        sdl.motion.windowID = id;
        sdl.motion.x = int(at.x);
        sdl.motion.y = int(at.y);
        SDL_PushEvent(&sdl);
        break;
    case Event::kDown:
    case Event::kUp: {
        // The pointer goes there first, as a real hand would take it.
        sdl.type = SDL_MOUSEMOTION;
        sdl.motion.windowID = id;
        sdl.motion.x = int(at.x);
        sdl.motion.y = int(at.y);
        SDL_PushEvent(&sdl);
        SDL_Event button {};
        button.type = event.kind == Event::kDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        button.button.windowID = id;
        button.button.button = SDLButton(event.value);
        button.button.state = event.kind == Event::kDown ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = int(at.x);
        button.button.y = int(at.y);
        SDL_PushEvent(&button);
        break;
    }
    case Event::kKey: {
        // A key code without a scancode gives 0, and the whole stroke is skipped, its modifiers
        // included.
        int scancode = event.scancode ? int(event.value) : SDLScancodeForKeyCode(event.value);
        if (!scancode)
            break;
        struct Modifier {
            uint32_t bit;
            SDL_Scancode scancode;
            Uint16 mod;
        };
        const Modifier modifiers[] = { { kCtrl, SDL_SCANCODE_LCTRL, KMOD_LCTRL },
            { kAlt, SDL_SCANCODE_LALT, KMOD_LALT }, { kShift, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT } };
        auto push = [&](SDL_Scancode code, bool down, Uint16 mod) {
            SDL_Keycode sym = SDL_GetKeyFromScancode(code);
            // SDL_GetKeyFromScancode follows the active keyboard layout, where the A key may well
            // give q; letters are fixed here so that a file plays the same on each layout.
            if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
                sym = SDLK_a + (code - SDL_SCANCODE_A);
            SDL_Event key {};
            key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            key.key.windowID = id;
            key.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            key.key.keysym.scancode = code;
            key.key.keysym.sym = sym;
            key.key.keysym.mod = Uint16(KMOD_NUM | mod);
            SDL_PushEvent(&key);
        };
        // The modifiers are pressed first and let go last, as a hand does.
        Uint16 held = 0;
        // The held mask grows before the push, so a modifier's press carries its own bit, while
        // its release no longer does. For "ctrl+shift+u" the order is ctrl down, shift down, u
        // down, u up, shift up, ctrl up.
        for (const Modifier& modifier : modifiers)
            if (event.modifiers & modifier.bit) {
                held |= modifier.mod;
                push(modifier.scancode, true, held);
            }
        push(SDL_Scancode(scancode), true, held);
        push(SDL_Scancode(scancode), false, held);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
            if (event.modifiers & it->bit) {
                held &= Uint16(~it->mod);
                push(it->scancode, false, held);
            }
        break;
    }
    case Event::kChar: {
        char16_t unit = char16_t(event.value);
        // One UTF-16 unit takes at most three bytes in UTF-8, so it fits the event's fixed text
        // array with its closing zero.
        std::string text = String(&unit, 1).ToUtf8();
        sdl.type = SDL_TEXTINPUT;
        sdl.text.windowID = id;
        SDL_strlcpy(sdl.text.text, text.c_str(), sizeof sdl.text.text);
        SDL_PushEvent(&sdl);
        break;
    }
    // Only asks for the close, as the window's close button does; nothing is destroyed here.
    case Event::kClose:
        sdl.type = SDL_WINDOWEVENT;
        sdl.window.windowID = id;
        sdl.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&sdl);
        break;
    }
}

} // namespace KOLVO
