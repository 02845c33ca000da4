#pragma once

#include "core/ObjectRegistry.h"

namespace KOLVO {

// The window technology, found in the object registry as 'Win': while it is
// registered the window system (SDL video) is ready for the player's window
// and the system pointer is hidden over it. The registry and every window
// hold it by reference.
class SDLTechnology : public ObjectRegistryObserver {
public:
    bool WillRegister(ObjectRegistry& registry, uint32_t identifier) override;
    void Removed(ObjectRegistry& registry, uint32_t identifier) override;

    bool IsRegistered() const { return m_registered; }

    // The registered technology, made on first request; null when the
    // window system cannot start.
    static RefPointer<SDLTechnology> Get();

private:
    bool m_registered { false };
};

} // namespace KOLVO
