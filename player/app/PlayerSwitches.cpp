#include "app/PlayerSwitches.h"

#include <vector>

namespace KOLVO {

PlayerSwitches& PlayerSwitches::Instance()
{
    // Never destroyed: services that go when the registry is cleared at exit
    // still take their listeners off.
    static PlayerSwitches* switches = new PlayerSwitches;
    return *switches;
}

void PlayerSwitches::SetMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    Notify();
}

void PlayerSwitches::SetPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    Notify();
}

uint32_t PlayerSwitches::AddListener(Listener listener)
{
    uint32_t id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void PlayerSwitches::RemoveListener(uint32_t id)
{
    m_listeners.erase(id);
}

void PlayerSwitches::Notify()
{
    // A listener may remove itself or another while it is told.
    std::vector<uint32_t> ids;
    for (const auto& [id, listener] : m_listeners)
        ids.push_back(id);
    for (uint32_t id : ids) {
        auto found = m_listeners.find(id);
        if (found != m_listeners.end())
            found->second();
    }
}

} // namespace KOLVO
