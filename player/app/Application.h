#pragma once

#include "app/ApplicationDelegate.h"
#include "app/Updater.h"
#include "core/Containers.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "core/Thread.h"

#include <memory>
#include <mutex>
#include <vector>

namespace KOLVO {

class MessageLoop;

// Told at the start of every frame tick, before any frame observer, and once
// after the last tick while the title still lives. What follows a whole
// frame (the sound of the time between two frames) takes it from here, so
// that changes made between ticks (input) count as well as those of a tick.
class FrameClockObserver {
public:
    virtual ~FrameClockObserver() = default;
    virtual void FrameStarting() = 0;
    virtual void FramesEnded() = 0;
};

// The one application of the process, made on the stack of the entry
// function. It owns the main thread's Thread, the frame clock and the
// delegate; other parts reach it through Instance().
class Application {
public:
    explicit Application(const BasicArray<String>& arguments);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual const BasicArray<String>& Arguments() const { return m_arguments; }
    // Starts the delegate on the first run, then runs the message loop.
    virtual bool Run();
    virtual void Quit(bool result);
    // One frame tick.
    virtual void Update();
    virtual Updater* GetUpdater() { return m_updater.Get(); }

    void SetDelegate(ApplicationDelegate* delegate);
    ApplicationDelegate* Delegate() const { return m_delegate.Get(); }
    // The last command-line argument: the start script.
    const String& StartArgument() const { return m_startArgument; }
    bool IsQuitRequested() const { return m_quitRequested; }
    // Frames ticked so far.
    uint64_t FrameCount() const;
    // Not owned; an observer removes itself before it goes.
    void AddFrameClockObserver(FrameClockObserver* observer);
    void RemoveFrameClockObserver(FrameClockObserver* observer);

    static Application* Instance();

private:
    static void FrameTick();
    template<class Call>
    void TellFrameClockObservers(Call call);

    BasicArray<String> m_arguments;
    Thread m_mainThread;
    bool m_quitRequested { false };
    bool m_result { true };
    RefPointer<Updater> m_updater;
    std::recursive_mutex m_lock;
    String m_startArgument;
    RefPointer<ApplicationDelegate> m_delegate;
    bool m_firstRun { true };
    // Ticks were held back for a pause; the next tick starts afresh.
    bool m_heldBack { false };
    std::unique_ptr<MessageLoop> m_loop;
    std::vector<FrameClockObserver*> m_frameClockObservers;
};

} // namespace KOLVO
