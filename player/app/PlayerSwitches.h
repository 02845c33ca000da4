#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace KOLVO {

// The player's own switches over a running title, which its hotkeys flip:
// all sound muted, the title paused. The services that play sound, keep
// time and draw listen for changes. One per process, on the main thread.
class PlayerSwitches {
public:
    static PlayerSwitches& Instance();

    bool Muted() const { return m_muted; }
    bool Paused() const { return m_paused; }
    // Each tells the listeners when the switch really changes.
    void SetMuted(bool muted);
    void SetPaused(bool paused);

    using Listener = std::function<void()>;
    // A number to remove the listener by.
    uint32_t AddListener(Listener listener);
    void RemoveListener(uint32_t id);

private:
    void Notify();

    bool m_muted { false };
    bool m_paused { false };
    uint32_t m_nextId { 1 };
    std::map<uint32_t, Listener> m_listeners;
};

} // namespace KOLVO
