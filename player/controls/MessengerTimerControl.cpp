/*
 * Sends Tick messages at a fixed interval on the clock of the control manager's updater. Start
 * observes the updater and notes the time, Update sends what fell due since m_lastTick, and
 * QuietFor tells how long nothing is due.
 */
#include "controls/MessengerTimerControl.h"

#include "render/BaseControlManagerUpdater.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"
#include "script/FragmentStream.h"

#include <cmath>

namespace KOLVO {

namespace {

bool Is(const Fragment& fragment, std::u16string_view word)
{
    return fragment.Hash() == KeywordHash(word) && fragment.View() == word;
}

} // namespace

MessengerTimerControl::MessengerTimerControl(const String& name, Messenger* parent, Script* script)
    : MessengerControl(name, parent, script)
{
}

MessengerTimerControl::~MessengerTimerControl()
{
    UpdateObserver::Detach();
}

bool MessengerTimerControl::ApplyScript(ControlManager* manager)
{
    if (!MessengerControl::ApplyScript(manager))
        return false;
    FragmentStream stream;
    if (ReadKey(u"Interval", stream))
        stream.ReadFloat(m_interval);
    return true;
}

void MessengerTimerControl::StartTimer()
{
    ControlBody* body = GetControlBody();
    ControlManager* manager = body ? body->GetManager() : nullptr;
    Updater* updater = manager ? manager->GetUpdater() : nullptr;
    if (!updater)
        return;
    Observe(updater);
    // Start on a running timer also sets this, so the next tick is a full interval away again.
    m_lastTick = updater->GetTime();
}

void MessengerTimerControl::StopTimer()
{
    UpdateObserver::Detach();
}

void MessengerTimerControl::Update()
{
    Updater* updater = Subject();
    if (!updater || m_interval <= 0)
        return;
    float now = updater->GetTime();
    uint32_t sent = 0;
    // With m_lastTick 10, interval 0.5 and now 11.2, ticks go out for 10.5 and 11, and 11.5 waits.
    // Subject is asked again on each pass because a handler of Tick may stop the timer.
    while (now > m_lastTick + m_interval && Subject()) {
        // An interval too small for the clock's precision, or more ticks
        // than a frame can send, would keep the frame from ever ending: the
        // ticks that fell due are then dropped, keeping the rhythm.
        if (++sent > kMaxTicksPerUpdate || m_lastTick + m_interval == m_lastTick) {
            // From 10 to 20.7 at interval 0.5 the remainder is 0.2, so m_lastTick becomes 20.5.
            m_lastTick = now - std::fmod(now - m_lastTick, m_interval);
            break;
        }
        // Moved on before sending, so that a Start sent in answer to the tick keeps the time it
        // sets.
        m_lastTick += m_interval;
        SendText(String(u"Tick"), String());
    }
}

uint32_t MessengerTimerControl::QuietFor()
{
    Updater* updater = Subject();
    if (!updater || m_interval <= 0)
        return kUpdateNotDue;
    return updater->MillisecondsUntil(m_lastTick + m_interval);
}

int MessengerTimerControl::Execute(const Fragment& action, Messenger* sender)
{
    int result = MessengerControl::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    if (Is(action, u"Start")) {
        StartTimer();
        return kActionDone;
    }
    if (Is(action, u"Stop")) {
        StopTimer();
        return kActionDone;
    }
    if (Is(action, u"Interval")) {
        FragmentStream(action).ReadFloat(m_interval);
        return kActionDone;
    }
    return kActionNotHandled;
}

} // namespace KOLVO
