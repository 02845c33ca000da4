#pragma once

#include "script/ScriptContext.h"

namespace KOLVO {

class ScriptStore;
class Updater;

// What the messengers reach of the running title beyond files and scripts:
// the three stores of the actions and references, the request to quit and
// the application's frame clock. The scripted application implements it
// and installs it as the script context; the stores stay its own.
class MessengerContext : public ScriptContext {
public:
    // The variables, held in memory for the run.
    virtual ScriptStore* GetVarStore() = 0;
    // The user's settings of the title.
    virtual ScriptStore* GetUserStore() = 0;
    // The settings shared by the maker's titles; null when unavailable.
    virtual ScriptStore* GetSharedStore() = 0;
    // Asks the application to end its message loop with the result.
    virtual void Quit(bool result) = 0;
    // The application's frame clock; null before there is one.
    virtual Updater* GetUpdater() = 0;
};

// The installed script context when it is a messenger context, else null.
MessengerContext* GetMessengerContext();

} // namespace KOLVO
