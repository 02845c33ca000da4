#pragma once

#include "messenger/Messenger.h"
#include "messenger/OnMessage.h"
#include "script/Script.h"

namespace KOLVO {

// Joins a messenger class M with the message table of its own section: Init
// is M's followed by loading the table, Execute runs M's own actions and
// then the table, and the table's actions are received by the object itself.
// The scripted on-message control is this over the control messenger, with
// its sub-controls made after Init.
template<class M>
class MessengerWithTable : public M, public OnMessage {
public:
    MessengerWithTable(const String& name, Messenger* parent, Script* script)
        : M(name, parent, script)
    {
    }

    bool Init() override
    {
        if (!M::Init())
            return false;
        Script* script = this->GetScript();
        return !script || LoadTable(*script, this->GetSectionName());
    }

    int Execute(const Fragment& action, Messenger* sender) override
    {
        return DispatchAfter(M::Execute(action, sender), action, sender);
    }

    void PerformActions(BasicArray<Fragment>& actions) override { this->Receive(actions, this); }
};

} // namespace KOLVO
