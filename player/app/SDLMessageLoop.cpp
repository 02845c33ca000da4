// The message loop on SDL events and the 10 ms frame tick.
#include "app/Application.h"
#include "app/MessageLoop.h"
#include "app/PosixSignals.h"
#include "app/RunSettings.h"
#include "app/SDLEventDispatch.h"
#include "app/SDLX11EventWait.h"
#include "core/Clock.h"
#include "core/Platform.h"

#include <SDL.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace KOLVO {

namespace {

std::vector<SDLEventHandler*>& Handlers()
{
    static std::vector<SDLEventHandler*> handlers;
    return handlers;
}

// Set by whatever spoke to the window system since the loop last waited.
bool& WindowSystemTraffic()
{
    static bool traffic = true;
    return traffic;
}

std::function<void(uint64_t)>& FrameHook()
{
    static std::function<void(uint64_t)> hook;
    return hook;
}

// Set when the video drivers were narrowed to X11 for want of Wayland.
bool g_onlyX11 = false;

void ApplyDriverHints()
{
    if (RunSettings::Current().headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    } else if (!Platform::WaylandReachable() && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        // A driver named by the user still wins (the hint is only a default).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        g_onlyX11 = true;
    }
    // Closing the window goes through the title's close query; SDL must not
    // end the run on its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
}

bool InitSubsystem(Uint32 flags, const char** error)
{
    ApplyDriverHints();
    if (SDL_WasInit(flags) == flags)
        return true;
    if (SDL_InitSubSystem(flags) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    return true;
}

class SDLMessageLoop : public MessageLoop {
public:
    SDLMessageLoop()
    {
        // SDL turns the first interrupt into a quit event for the loop.
        if (InitSubsystem(SDL_INIT_EVENTS, nullptr))
            EndOnSecondSignal();
    }

    void Run(const std::function<void()>& tick) override
    {
        m_quit = false;
        const RunSettings& settings = RunSettings::Current();
        auto* fixed = settings.fixedClock ? dynamic_cast<FixedClock*>(&CurrentClock()) : nullptr;
        if (fixed)
            RunFixed(*fixed, tick, settings.frames);
        else
            RunReal(tick, settings.frames);
    }

    void PostQuit() override
    {
        m_quit = true;
        SDL_Event event {};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }

    uint64_t FrameCount() const override { return m_frames; }

private:
    void DrainEvents()
    {
        SDL_PumpEvents();
        WindowSystemTraffic() = true;
        TakeQueuedEvents();
    }

    // Each pump asks the window system several times for events, so a wake
    // pumps once and then takes what is queued.
    void TakeQueuedEvents()
    {
        SDL_Event event;
        while (!m_quit && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            Dispatch(event);
    }

    void Dispatch(const SDL_Event& event)
    {
        ++m_dispatched;
        // Handlers may answer an event by speaking to the window system.
        WindowSystemTraffic() = true;
        if (event.type == SDL_WINDOWEVENT && !m_x11Window && UsesX11())
            m_x11Window = event.window.windowID;
        if (event.type == SDL_USEREVENT)
            return;
        if (DispatchSDLEvent(event))
            return;
        // An interrupt from the terminal with no window to ask ends the run
        // as a closed window would.
        if (event.type == SDL_QUIT)
            if (Application* application = Application::Instance())
                application->Quit(true);
    }

    void Frame(const std::function<void()>& tick, uint64_t limit)
    {
        tick();
        ++m_frames;
        if (limit && m_frames >= limit && !m_quit)
            if (Application* application = Application::Instance())
                application->Quit(true);
    }

    // Every frame advances the clock by exactly one tick; nothing waits.
    void RunFixed(FixedClock& clock, const std::function<void()>& tick, uint64_t limit)
    {
        while (!m_quit) {
            RunSDLFrameHook(m_frames);
            DrainEvents();
            if (m_quit)
                break;
            clock.Advance(kFrameMilliseconds);
            Frame(tick, limit);
        }
    }

    // Waits for events until the next tick is due; an idle title sleeps. While
    // no observer has anything to do, the due tick is passed over and the
    // loop sleeps on along the same 10 ms rhythm until one has, or until
    // input comes; then the next tick of the rhythm runs.
    void RunReal(const std::function<void()>& tick, uint64_t limit)
    {
        uint32_t next = TimeGetTime() + kFrameMilliseconds;
        bool hookRan = false;
        bool skipping = false;
        const bool maySkip = MaySleepPastTicks(limit);
        while (!m_quit) {
            if (!hookRan) {
                RunSDLFrameHook(m_frames);
                hookRan = true;
            }
            uint32_t now = TimeGetTime();
            int32_t wait = int32_t(next - now);
            if (wait > 0) {
                uint64_t dispatched = m_dispatched;
                if (!(m_x11Window && WaitOnX11(wait))) {
                    if (CanWaitForEvents()) {
                        SDL_Event event;
                        if (SDL_WaitEventTimeout(&event, wait)) {
                            Dispatch(event);
                            TakeQueuedEvents();
                        }
                    } else {
                        // Without a window system to wait on, SDL would poll
                        // every millisecond; nothing can arrive meanwhile, so
                        // sleep.
                        SDL_Delay(Uint32(wait));
                        DrainEvents();
                    }
                }
                // Input may have given an observer something to do: the
                // rhythm's next tick asks them again.
                if (skipping && m_dispatched != dispatched) {
                    now = TimeGetTime();
                    if (int32_t(next - now) > int32_t(kFrameMilliseconds))
                        next -= (next - now) / kFrameMilliseconds * kFrameMilliseconds;
                    skipping = false;
                }
                continue;
            }
            if (maySkip) {
                uint32_t quiet = QuietFor();
                if (quiet >= kFrameMilliseconds) {
                    uint32_t ticks = std::min(quiet, kLongestSleep) / kFrameMilliseconds;
                    next += ticks * kFrameMilliseconds;
                    skipping = true;
                    continue;
                }
            }
            skipping = false;
            Frame(tick, limit);
            hookRan = false;
            // Like the system timer, a late tick does not bring a burst of
            // catch-up ticks.
            next += kFrameMilliseconds;
            if (int32_t(TimeGetTime() - next) > 0)
                next = TimeGetTime() + kFrameMilliseconds;
        }
    }

    // Frames counted by number (a frame limit, replayed input, a picture per
    // frame, sound written by the frame) keep every tick.
    static bool MaySleepPastTicks(uint64_t limit)
    {
        const RunSettings& settings = RunSettings::Current();
        return !limit && !FrameHook() && settings.screenshotsFolder.empty() && settings.audioOutFile.empty();
    }

    static uint32_t QuietFor()
    {
        Application* application = Application::Instance();
        Updater* updater = application ? application->GetUpdater() : nullptr;
        if (!updater || application->IsQuitRequested())
            return kUpdateEveryTick;
        return updater->QuietFor();
    }

    // True when the wait was made on the X connection. Events pushed by
    // other threads wait for the next wake, which comes at least every
    // kLongestSleep; a pump every five seconds keeps SDL's own housekeeping
    // going (it holds the screen saver off every 30 s).
    bool WaitOnX11(int32_t wait)
    {
        bool talked = std::exchange(WindowSystemTraffic(), false);
        X11Wait result = WaitForX11Input(m_x11Window, int(wait), talked);
        if (result == X11Wait::Unavailable) {
            m_x11Window = 0;
            return false;
        }
        uint32_t now = TimeGetTime();
        if (result == X11Wait::InputReady || now - m_lastPump >= kMillisecondsBetweenPumps) {
            m_lastPump = now;
            DrainEvents();
        } else {
            TakeQueuedEvents();
        }
        return true;
    }

    static bool UsesX11()
    {
        const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        return driver && SDL_strcmp(driver, "x11") == 0;
    }

    // Drivers that wait on the window system's connection; the offscreen and
    // dummy drivers (and no video at all) only poll.
    static bool CanWaitForEvents()
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "wayland") == 0);
    }

    static constexpr uint32_t kMillisecondsBetweenPumps = 5000;
    // Sleeps past ticks last at most this long, so that what other threads
    // post (an interrupt's quit) is seen soon.
    static constexpr uint32_t kLongestSleep = 250;

    bool m_quit { false };
    uint64_t m_frames { 0 };
    uint64_t m_dispatched { 0 };
    uint32_t m_x11Window { 0 };
    uint32_t m_lastPump { TimeGetTime() };
};

} // namespace

void AddSDLEventHandler(SDLEventHandler* handler)
{
    auto& handlers = Handlers();
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
        handlers.push_back(handler);
}

void RemoveSDLEventHandler(SDLEventHandler* handler)
{
    auto& handlers = Handlers();
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

bool DispatchSDLEvent(const SDL_Event& event)
{
    // A handler may remove itself while handling.
    std::vector<SDLEventHandler*> handlers = Handlers();
    for (SDLEventHandler* handler : handlers) {
        auto& live = Handlers();
        if (std::find(live.begin(), live.end(), handler) == live.end())
            continue;
        if (handler->HandleEvent(event))
            return true;
    }
    return false;
}

void NoteWindowSystemTraffic()
{
    WindowSystemTraffic() = true;
}

void SetSDLFrameHook(std::function<void(uint64_t)> hook)
{
    FrameHook() = std::move(hook);
}

void RunSDLFrameHook(uint64_t frame)
{
    if (FrameHook())
        FrameHook()(frame);
}

bool InitializeSDLVideo(const char** error)
{
    if (!InitSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) {
        if (g_onlyX11 && error)
            *error = "there is no display to open a window on (--headless plays without one)";
        return false;
    }
    // Without a display SDL falls back on a driver that shows nothing; a
    // title played that way would run unseen until killed. Only a run that
    // asked for it (headless, or a driver named by the user) plays so.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool unseen = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (unseen && !RunSettings::Current().headless && (g_onlyX11 || !SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error)
            *error = "there is no display to open a window on (--headless plays without one)";
        return false;
    }
    return true;
}

bool InitializeSDLAudio(const char** error)
{
    return InitSubsystem(SDL_INIT_AUDIO, error);
}

std::unique_ptr<MessageLoop> CreatePlatformMessageLoop()
{
    return std::make_unique<SDLMessageLoop>();
}

} // namespace KOLVO
