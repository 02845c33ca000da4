#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "messenger/OnMessage.h"
#include "script/Fragment.h"
#include "states/MessengerState.h"

namespace KOLVO {

// A screen of the title (script class "NavigationState"): on entry it shows
// its controls and performs its opening actions, on exit its closing ones;
// its message table reacts to messages, and "Progress" moves the graph on.
// Owned by its graph; it holds the controls it shows while it is current.
class NavigationState : public MessengerState, public OnMessage {
public:
    NavigationState(const String& name, Messenger* parent, Script* script);

    // The state's initialization, then its message table and action lists.
    bool Init() override;
    bool Enter() override;
    bool Leave() override;
    // The messenger's own actions, then the table, then "Progress".
    int Execute(const Fragment& action, Messenger* sender) override;
    void PerformActions(BasicArray<Fragment>& actions) override;

    const BasicArray<RefPointer<Object>>& Controls() const { return m_controls; }
    const BasicArray<BasicArray<Fragment>>& OpenActions() const { return m_openActions; }
    const BasicArray<BasicArray<Fragment>>& CloseActions() const { return m_closeActions; }

private:
    bool CreateControls();
    void DropControls();

    BasicArray<RefPointer<Object>> m_controls;
    BasicArray<BasicArray<Fragment>> m_openActions;
    BasicArray<BasicArray<Fragment>> m_closeActions;
};

} // namespace KOLVO
