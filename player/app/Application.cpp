#include "app/Application.h"

#include "app/MessageLoop.h"
#include "app/PlayerSwitches.h"

#include <algorithm>

namespace KOLVO {

namespace {

Application* g_application = nullptr;
bool g_inTick = false;

} // namespace

Application::Application(const BasicArray<String>& arguments)
    : m_arguments(arguments)
{
    m_quitRequested = false;
    m_result = true;
    m_firstRun = true;
    g_application = this;
    m_updater = new DefaultUpdater;
    if (!m_arguments.empty())
        m_startArgument = m_arguments.back();
    m_mainThread.AdoptCurrentThread();
}

Application::~Application()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (m_delegate)
            m_delegate->Stop();
        m_mainThread.ReleaseCurrentThread();
        m_updater = nullptr;
        m_delegate = nullptr;
        m_loop.reset();
    }
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::Instance()
{
    return g_application;
}

void Application::SetDelegate(ApplicationDelegate* delegate)
{
    m_delegate = delegate;
}

bool Application::Run()
{
    m_quitRequested = false;
    m_result = true;
    if (m_firstRun && m_delegate) {
        if (!m_delegate->Start())
            return false;
    }
    // Start may already have asked to quit (a title that ends at once).
    if (!m_quitRequested) {
        if (!m_loop)
            m_loop = CreatePlatformMessageLoop();
        m_loop->Run(&Application::FrameTick);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        TellFrameClockObservers([](FrameClockObserver& observer) { observer.FramesEnded(); });
    }
    m_firstRun = false;
    return m_result;
}

void Application::Quit(bool result)
{
    m_result = result;
    m_quitRequested = true;
    if (m_loop)
        m_loop->PostQuit();
}

void Application::Update()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The sound keeps time with the frames, paused or not (it is silent then).
    TellFrameClockObservers([](FrameClockObserver& observer) { observer.FrameStarting(); });
    if (!m_updater)
        return;
    // A paused title's clock stands still: nothing that observes it runs,
    // and the time the pause took is never counted.
    if (PlayerSwitches::Instance().Paused()) {
        m_heldBack = true;
        return;
    }
    if (m_heldBack) {
        m_updater->Resync();
        m_heldBack = false;
    }
    m_updater->Tick();
}

template<class Call>
void Application::TellFrameClockObservers(Call call)
{
    // An observer may remove another while it is told.
    std::vector<FrameClockObserver*> observers = m_frameClockObservers;
    for (FrameClockObserver* observer : observers)
        if (std::find(m_frameClockObservers.begin(), m_frameClockObservers.end(), observer)
            != m_frameClockObservers.end())
            call(*observer);
}

void Application::AddFrameClockObserver(FrameClockObserver* observer)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (std::find(m_frameClockObservers.begin(), m_frameClockObservers.end(), observer) == m_frameClockObservers.end())
        m_frameClockObservers.push_back(observer);
}

void Application::RemoveFrameClockObserver(FrameClockObserver* observer)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_frameClockObservers.erase(
        std::remove(m_frameClockObservers.begin(), m_frameClockObservers.end(), observer), m_frameClockObservers.end());
}

uint64_t Application::FrameCount() const
{
    return m_loop ? m_loop->FrameCount() : 0;
}

void Application::FrameTick()
{
    // A nested loop inside a tick (a modal dialog) cannot start a second tick.
    if (g_inTick)
        return;
    g_inTick = true;
    if (Application* application = Instance())
        application->Update();
    g_inTick = false;
}

} // namespace KOLVO
