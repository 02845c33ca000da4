/*
 * Runs one screen from its script section. Init loads the message table and the opening and
 * closing action lists once; Enter makes the controls and then performs the opening actions, and
 * Leave performs the closing ones before it drops the controls. Scripted actions pass through
 * Execute, which tries the messenger, then the table, and then Progress, whose number is handed to
 * the graph. The graph acts on that request in its own Update, not inside the action.
 */
#include "states/NavigationState.h"

#include "controls/MessengerControl.h"
#include "core/ObjectRegistry.h"
#include "render/Control.h"
#include "render/ControlManager.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "script/ScriptKeyEnumerators.h"
#include "states/StateErrors.h"

namespace KOLVO {

namespace {

constexpr uint32_t kProgressHash = KeywordHash(u"Progress");

// The list is handed over only when the keys could be read; on failure the caller's list stays as
// it was.
bool CollectActions(Script& script, const String& section, const char16_t* key, BasicArray<BasicArray<Fragment>>& out)
{
    ScriptKeyFragmentsEnumerator keys;
    if (!script.EnumerateKeys(section, String(key), keys))
        return false;
    out = std::move(keys.fragments);
    return true;
}

} // namespace

NavigationState::NavigationState(const String& name, Messenger* parent, Script* script)
    : MessengerState(name, parent, script)
{
}

bool NavigationState::Init()
{
    if (!MessengerState::Init())
        return false;
    Script* script = GetScript();
    if (!script)
        return true;
    if (!LoadTable(*script, GetSectionName())) {
        ReportStateError(kStateErrorMessageTable, String(u"The OnMessage keys of ") + Describe() + u" do not load");
        return false;
    }
    if (!CollectActions(*script, GetSectionName(), u"OpenAction", m_openActions)) {
        ReportStateError(kStateErrorOpenActions, String(u"The OpenAction keys of ") + Describe() + u" do not load");
        return false;
    }
    if (!CollectActions(*script, GetSectionName(), u"CloseAction", m_closeActions)) {
        ReportStateError(kStateErrorCloseActions, String(u"The CloseAction keys of ") + Describe() + u" do not load");
        return false;
    }
    return true;
}

bool NavigationState::CreateControls()
{
    BasicArray<Fragment>* controls = nullptr;
    // A screen without a Control key has nothing to show and needs no viewport.
    if (!GetScript()->GetKey(GetSectionName(), String(u"Control"), controls))
        return true;
    // The controls live on the viewport's content layer; without a viewport
    // the screen cannot be shown.
    RefPointer<Object> viewport = ObjectRegistry::Instance().Get(kRegistryViewport);
    ControlManager* manager = viewport ? FindNearest<ControlManager>(*viewport) : nullptr;
    Control* content = manager ? manager->GetContentLayer() : nullptr;
    if (!content) {
        ReportStateError(kStateErrorNoViewport, Describe() + u" has controls but there is no viewport to show them");
        return false;
    }
    // The holder keeps the controls only while they are made; from then on
    // the state's list is their one holder, so dropping it removes them.
    RefPointer<Object> holder(new Object);
    BasicArray<RefPointer<Control>> made;
    bool created = MessengerControl::CreateControls(
        *this, *content, GetScript(), GetSectionName(), String(u"Control"), *holder, made);
    // What was made is kept even when a later control failed, so that DropControls in Enter
    // releases it all.
    for (const RefPointer<Control>& control : made)
        m_controls.push_back(RefPointer<Object>(control.Get()));
    if (!created) {
        ReportStateError(kStateErrorControl, String(u"The controls of ") + Describe() + u" cannot be made");
        return false;
    }
    return true;
}

void NavigationState::DropControls()
{
    m_controls.clear();
}

bool NavigationState::Enter()
{
    // CreateControls uses the script without testing it, so this check must come first.
    if (!GetScript())
        return true;
    if (!CreateControls()) {
        DropControls();
        return false;
    }
    for (const BasicArray<Fragment>& action : m_openActions) {
        if (!Receive(action, this)) {
            // A refused entry must leave nothing on screen, since the graph does not call Leave on
            // a state that failed to enter.
            DropControls();
            ReportStateError(kStateErrorOpenAction, String(u"An OpenAction of ") + Describe() + u" failed");
            return false;
        }
    }
    return true;
}

bool NavigationState::Leave()
{
    bool succeeded = true;
    for (const BasicArray<Fragment>& action : m_closeActions) {
        // A failure does not stop the remaining actions, but during a transition the false result
        // sends the graph to its built-in end state. A Progress here has no effect, as the graph
        // clears the pending action after Leave.
        if (!Receive(action, this)) {
            ReportStateError(kStateErrorCloseAction, String(u"A CloseAction of ") + Describe() + u" failed");
            succeeded = false;
        }
    }
    DropControls();
    return succeeded;
}

int NavigationState::Execute(const Fragment& action, Messenger* sender)
{
    int result = MessengerState::Execute(action, sender);
    if (result == kActionFailed)
        return result;
    result = DispatchAfter(result, action, sender);
    if (result == kActionFailed)
        return result;
    if (!action.IsQuoted() && action.Hash() == kProgressHash) {
        uint32_t number = 0;
        FragmentStream(action).ReadUnsigned(number);
        // Progress 3 asks for action 259; if this state has none, the graph falls back to the end
        // action.
        Trigger(number + kScriptActionOffset);
        return kActionDone;
    }
    return result;
}

void NavigationState::PerformActions(BasicArray<Fragment>& actions)
{
    Receive(actions, this);
}

} // namespace KOLVO
