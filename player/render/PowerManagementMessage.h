#pragma once

#include "messenger/DeferrableMessage.h"

#include <cstdint>

namespace KOLVO {

class ControlManager;

// An object that answers the system's power events; false refuses (only a
// suspend query can be refused). Nothing of the player answers, so every
// query is accepted unless a title's object does.
class PowerManagementMessageResponder : public virtual Object {
public:
    virtual bool PowerEvent(uint32_t code) = 0;
};

// A power event for the bodies of a manager: each body's nearest responder
// (or, failing one, the responder its nearest message defer leads to) is
// asked. Made per event, held by reference while it is delivered.
class PowerManagementMessage : public DeferrableMessage<PowerManagementMessageResponder> {
public:
    explicit PowerManagementMessage(uint32_t code)
        : m_code(code)
    {
    }

    uint32_t Code() const { return m_code; }
    bool Refused() const { return m_refused; }

    // Visits every body of the manager; false when a responder refused.
    static bool Broadcast(ControlManager& manager, uint32_t code);

protected:
    int DeliverTo(PowerManagementMessageResponder& responder) override;

private:
    uint32_t m_code;
    bool m_refused { false };
};

} // namespace KOLVO
