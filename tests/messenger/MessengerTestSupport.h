#pragma once

#include "app/Updater.h"
#include "core/ErrorReporting.h"
#include "core/Thread.h"
#include "messenger/ConfigScriptStore.h"
#include "messenger/Messenger.h"
#include "messenger/MessengerContext.h"
#include "script/Script.h"
#include "storage/Config.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KOLVO::Testing {

// Every action that reached a Probe without being handled by the built-in
// ones, as "receiver:action<sender".
inline std::vector<std::string>& ProbeLog()
{
    static std::vector<std::string> log;
    return log;
}

inline std::string Written(const Fragment& fragment)
{
    String text;
    WriteFragments(BasicArray<Fragment> { fragment }, text);
    return text.ToUtf8();
}

// A messenger that logs what it is asked to do; "Done" succeeds, "Fail"
// fails and anything else is not handled.
class Probe : public Messenger {
public:
    Probe(const String& name, Messenger* parent, Script* script)
        : Messenger(name, parent, script)
    {
    }
    int Execute(const Fragment& action, Messenger* sender) override
    {
        int result = Messenger::Execute(action, sender);
        if (result != kActionNotHandled)
            return result;
        ProbeLog().push_back(
            GetName().ToUtf8() + ":" + Written(action) + "<" + (sender ? sender->GetName().ToUtf8() : "-"));
        if (action.View() == u"Done")
            return kActionDone;
        if (action.View() == u"Fail")
            return kActionFailed;
        return kActionNotHandled;
    }
};

// A store that can refuse every change.
class RefusingStore : public ConfigScriptStore {
public:
    using ConfigScriptStore::ConfigScriptStore;
    bool SetValue(const String& section, const String& key, const String& value) override
    {
        return !refuse && ConfigScriptStore::SetValue(section, key, value);
    }
    bool refuse { false };
};

// The scripted application's side as the messengers see it: three stores in
// memory, named scripts for file references, and a record of Quit.
class TestContext : public MessengerContext {
public:
    TestContext()
        : vars(&varConfig)
        , user(&userConfig)
        , shared(&sharedConfig)
    {
        SetScriptContext(this);
    }
    ~TestContext() override { SetScriptContext(nullptr); }

    bool ResolveFile(const Fragment&, Path&) override { return false; }
    Script* GetScript(const Fragment& reference) override
    {
        auto found = scripts.find(reference.TextString().ToUtf8());
        return found == scripts.end() ? nullptr : found->second.get();
    }
    ScriptStore* GetVarStore() override { return &vars; }
    ScriptStore* GetUserStore() override { return &user; }
    ScriptStore* GetSharedStore() override { return sharedAvailable ? &shared : nullptr; }
    void Quit(bool result) override { quits.push_back(result); }
    Updater* GetUpdater() override { return nullptr; }

    // A script of the given text, reachable by file name.
    Script* AddScript(const std::string& fileName, const char16_t* text)
    {
        auto& script = scripts[fileName];
        script = std::make_unique<Script>();
        script->LoadFromText(String(text), true);
        return script.get();
    }

    Config varConfig, userConfig, sharedConfig;
    RefusingStore vars, user, shared;
    bool sharedAvailable { true };
    std::vector<bool> quits;
    std::map<std::string, std::unique_ptr<Script>> scripts;
};

// The newest error of this thread, as "value: description".
inline std::string NewestError()
{
    const ErrorTree* newest = CurrentErrorRoot().Newest();
    if (!newest)
        return "";
    return std::to_string(newest->Code() & 0xFFFF) + ": " + newest->Description().ToUtf8();
}

inline uint64_t NewestErrorCode()
{
    const ErrorTree* newest = CurrentErrorRoot().Newest();
    return newest ? newest->Code() : 0;
}

inline void ClearErrors()
{
    ErrorTree& root = CurrentErrorRoot().Root();
    root.TrimTo(0);
}

} // namespace KOLVO::Testing
