#include "render/PowerManagementMessage.h"

#include "render/ControlBody.h"
#include "render/ControlManager.h"

namespace KOLVO {

namespace {

class PowerVisitor : public ControlBodyVisitor {
public:
    explicit PowerVisitor(PowerManagementMessage& message)
        : m_message(message)
    {
    }
    int Visit(ControlBody& body) override
    {
        // The search starts at the body's object and climbs its owners.
        m_message.Deliver(&body);
        return m_message.Refused() ? 1 : 0;
    }

private:
    PowerManagementMessage& m_message;
};

} // namespace

int PowerManagementMessage::DeliverTo(PowerManagementMessageResponder& responder)
{
    if (!responder.PowerEvent(m_code))
        m_refused = true;
    // An answer ends the search either way: only a missing responder
    // passes the message on through a defer.
    return kActionDone;
}

bool PowerManagementMessage::Broadcast(ControlManager& manager, uint32_t code)
{
    RefPointer<PowerManagementMessage> message(new PowerManagementMessage(code));
    PowerVisitor visitor(*message);
    manager.VisitControls(visitor);
    return !message->Refused();
}

} // namespace KOLVO
