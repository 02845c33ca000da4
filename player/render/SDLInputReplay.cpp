#include "render/SDLInputReplay.h"

#include "app/SDLEventDispatch.h"
#include "render/SDLKeyTable.h"
#include "render/SDLWindow.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace KOLVO {

namespace {

// A coordinate: a plain number well inside what the window's pixels can be
// (no infinities or not-a-number, which no pixel converts from).
bool Number(const std::string& text, float& out)
{
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size() && out >= -1e6f && out <= 1e6f;
}

bool Count(const std::string& text, uint64_t& out)
{
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size();
}

uint8_t SDLButton(uint32_t button)
{
    switch (button) {
    case 1:
        return SDL_BUTTON_RIGHT;
    case 2:
        return SDL_BUTTON_MIDDLE;
    default:
        return SDL_BUTTON_LEFT;
    }
}

} // namespace

SDLInputReplay::SDLInputReplay(std::vector<Event> events, SDLWindow& window)
    : m_events(std::move(events))
    , m_window(window)
{
}

SDLInputReplay::~SDLInputReplay()
{
    SetSDLFrameHook(nullptr);
}

bool SDLInputReplay::Parse(const std::string& text, std::vector<Event>& events, String& problem)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (parts.empty() || parts[0][0] == '#')
            continue;
        Event event;
        bool good = parts.size() >= 2 && Count(parts[0], event.frame);
        const std::string what = good ? parts[1] : std::string();
        if (good && (what == "move" || what == "down" || what == "up")) {
            event.kind = what == "move" ? Event::kMove : what == "down" ? Event::kDown : Event::kUp;
            uint64_t button = 0;
            good = (parts.size() == 4 || (parts.size() == 5 && what != "move")) && Number(parts[2], event.x)
                && Number(parts[3], event.y) && (parts.size() == 4 || (Count(parts[4], button) && button <= 2));
            event.value = uint32_t(button);
        } else if (good && what == "key") {
            uint64_t code = 0;
            event.kind = Event::kKey;
            good = parts.size() == 3 && Count(parts[2], code) && code > 0 && code <= 255;
            event.value = uint32_t(code);
        } else if (good && what == "char") {
            event.kind = Event::kChar;
            good = parts.size() == 3;
            if (good) {
                String character = String::FromUtf8(parts[2]);
                uint64_t code = 0;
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
    SetSDLFrameHook([self](uint64_t frame) { self->RunFrame(frame); });
    return replay;
}

void SDLInputReplay::RunFrame(uint64_t frame)
{
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
        Push(m_events[m_next++]);
}

void SDLInputReplay::Push(const Event& event)
{
    uint32_t id = m_window.GetID();
    if (!id)
        return;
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
        int scancode = SDLScancodeForKeyCode(event.value);
        if (!scancode)
            break;
        SDL_Keycode sym = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
        if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
            sym = SDLK_a + (scancode - SDL_SCANCODE_A);
        for (Uint32 type : { Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP) }) {
            SDL_Event key {};
            key.type = type;
            key.key.windowID = id;
            key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            key.key.keysym.scancode = SDL_Scancode(scancode);
            key.key.keysym.sym = sym;
            key.key.keysym.mod = KMOD_NUM;
            SDL_PushEvent(&key);
        }
        break;
    }
    case Event::kChar: {
        char16_t unit = char16_t(event.value);
        std::string text = String(&unit, 1).ToUtf8();
        sdl.type = SDL_TEXTINPUT;
        sdl.text.windowID = id;
        SDL_strlcpy(sdl.text.text, text.c_str(), sizeof sdl.text.text);
        SDL_PushEvent(&sdl);
        break;
    }
    case Event::kClose:
        sdl.type = SDL_WINDOWEVENT;
        sdl.window.windowID = id;
        sdl.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&sdl);
        break;
    }
}

} // namespace KOLVO
