/*
 * Blinks a button by remapping its states: while lit, Up and Rollover both point at the look that
 * Down had when the button was attached. Start subscribes to the updater and shows the lit phase,
 * Update turns elapsed clock time into phase changes, and Stop puts the saved mappings back before
 * it unsubscribes. A press of button 0, the end of the duration and Detach all finish through
 * Stop.
 */
#include "controls/BlinkingButtonAugmentation.h"

#include "controls/ButtonControl.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"

#include <cmath>

namespace KOLVO {

BlinkingButtonAugmentation::~BlinkingButtonAugmentation()
{
    UpdateObserver::Detach();
}

bool BlinkingButtonAugmentation::AttachTo(ControlBody* body, const String& name)
{
    // A repeated attach must not read the mappings again: during a lit phase the Down look would
    // be saved as the one for Up.
    if (body && body == ControlAugmentation::GetBody())
        return true;
    auto* button = body ? dynamic_cast<ButtonControl*>(body->GetControl()) : nullptr;
    if (!button)
        return false;
    if (!ControlAugmentation::AttachTo(body, name))
        return false;
    m_button = button;
    m_savedUp = button->GetStateMapping(kButtonUp);
    m_savedRollover = button->GetStateMapping(kButtonRollover);
    m_savedDown = button->GetStateMapping(kButtonDown);
    return true;
}

void BlinkingButtonAugmentation::Detach()
{
    // Stop needs m_button to restore the mappings, so the pointer is cleared after it.
    Stop();
    m_button = nullptr;
    ControlAugmentation::Detach();
}

void BlinkingButtonAugmentation::ShowPhase(bool lit)
{
    m_lit = lit;
    if (!m_button)
        return;
    m_button->SetStateMapping(kButtonUp, lit ? m_savedDown : m_savedUp);
    m_button->SetStateMapping(kButtonRollover, lit ? m_savedDown : m_savedRollover);
}

void BlinkingButtonAugmentation::Start(float duration)
{
    ControlBody* body = m_button ? m_button->GetBody() : nullptr;
    ControlManager* manager = body ? body->GetManager() : nullptr;
    Updater* updater = manager ? manager->GetUpdater() : nullptr;
    if (!updater)
        return;
    ObserveBody(body);
    Observe(updater);
    m_accumulated = 0;
    m_lastClock = updater->GetTime();
    m_remaining = duration;
    ShowPhase(true);
}

void BlinkingButtonAugmentation::Stop()
{
    ShowPhase(false);
    UpdateObserver::Detach();
    StopObserving();
}

void BlinkingButtonAugmentation::Update()
{
    Updater* updater = UpdateObserver::Subject();
    if (!updater)
        return;
    float now = updater->GetTime();
    float delta = now - m_lastClock;
    m_lastClock = now;
    m_accumulated += delta;
    // A rate of 0 or less would never leave the loop: the look then stays.
    // Whole pairs of changes show nothing, so only their remainder is run.
    if (m_interval > 0 && m_accumulated > m_interval) {
        // With an interval of 500 and 2700 accumulated, pairs is 2, which leaves 700; the loop
        // then makes one change and keeps 200 for the next update.
        float pairs = std::floor(m_accumulated / (2 * m_interval));
        m_accumulated -= pairs * 2 * m_interval;
        for (int changes = 0; m_accumulated > m_interval && changes < 2; ++changes) {
            m_accumulated -= m_interval;
            ShowPhase(!m_lit);
        }
        // Float rounding can leave more than one interval even after two changes; whole intervals
        // are then dropped without a change.
        if (m_accumulated > m_interval)
            m_accumulated = std::fmod(m_accumulated, m_interval);
    }
    m_remaining -= delta;
    if (m_remaining < 0)
        Stop();
}

void BlinkingButtonAugmentation::ButtonDown(Point, uint32_t button)
{
    if (button == 0)
        Stop();
}

} // namespace KOLVO
