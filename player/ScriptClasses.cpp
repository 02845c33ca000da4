#include "ScriptClasses.h"

#include "messenger/MessengerFactory.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "states/MessengerRecursiveState.h"
#include "states/MessengerState.h"
#include "states/MessengerStateGraph.h"
#include "states/NavigationState.h"
#include "states/NavigationStateGraph.h"

namespace KOLVO {

bool RegisterScriptClasses()
{
    MessengerFactory* factory = FindMessengerFactory();
    if (!factory)
        return false;
    bool adopted = true;
    auto add = [&](bool result) { adopted = result && adopted; };
    // The class table, in its order; the classes of the screens' controls,
    // media and games join at their rows as they are built.
    add(AdoptScriptClass<MessengerStateGraphFactoryHelper<MessengerStateGraph>>(*factory, String(u"StateGraph")));
    add(AdoptScriptClass<MessengerStateFactoryHelper<MessengerState>>(*factory, String(u"State")));
    add(AdoptScriptClass<MessengerStateFactoryHelper<MessengerRecursiveState>>(*factory, String(u"RecursiveState")));
    add(AdoptScriptClass<MessengerStateGraphFactoryHelper<NavigationStateGraph>>(
        *factory, String(u"NavigationStateGraph")));
    add(AdoptScriptClass<MessengerStateFactoryHelper<NavigationState>>(*factory, String(u"NavigationState")));
    return adopted;
}

} // namespace KOLVO
