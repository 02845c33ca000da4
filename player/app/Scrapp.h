#pragma once

#include "app/DefaultSearchPath.h"
#include "app/SearchPathA.h"
#include "app/Updater.h"
#include "core/ByteString.h"
#include "core/Containers.h"
#include "core/ObjectRegistry.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "messenger/ConfigScriptStore.h"
#include "messenger/Messenger.h"
#include "messenger/MessengerContext.h"
#include "storage/Config.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace KOLVO {

class InstanceLock;
class Path;
class Script;
class ScrappStateGraph;

// The scripted application: the root object of a running title. It turns
// the start script into the title (folders, search path, settings,
// language), drives the title's root state graph every frame, and answers
// the title's file lookups, further scripts and the three stores of the
// script actions. The object registry owns the one instance ('SCRP'); it
// owns every script it loads, the roots, the stores and the state graph,
// and installs itself as the script context for its lifetime.
class Scrapp : public Messenger, public UpdateObserver, public MessengerContext, public DefaultSearchPath::RootSource {
public:
    struct ScriptLess {
        bool operator()(const String& a, const String& b) const { return a.CompareNoCase(b) < 0; }
    };
    using ScriptMap = BasicMap<String, Script*, ScriptLess>;

    Scrapp();
    ~Scrapp() override;

    // Locates and loads the start script and sets the title up; false,
    // with the reason reported, when the title cannot start.
    bool Init() override;
    // Creates and starts the state graph named by "Graph".
    virtual bool Start();
    // Releases the state graph.
    virtual bool Stop();
    // One frame: the graph moves on, an end state ends the application, and
    // the shared settings are written back.
    void Update() override;
    // Quiet while the graph rests with nothing pending and the shared
    // settings are closed.
    uint32_t QuietFor() override;
    // Writes the user settings; the only time "UserData.ini" is written.
    void FinalRelease() override;

    Script* GetStartScript();
    bool ResolveFile(const Fragment& reference, Path& out) override;
    Script* GetScript(const Fragment& reference) override;
    // The messenger's own script (none); GetScript above is the context's.
    using Messenger::GetScript;
    RefPointer<SearchPathA> FindSearchPath(const String& name);
    bool RegisterSearchPath(SearchPathA* searchPath);
    DefaultSearchPath* GetDefaultSearchPath() const { return m_defaultSearchPath.Get(); }

    Path* GetPrimaryRoot();
    Path* GetSecondaryRoot();
    Path* GetSharedRoot();
    Path* GetUserRoot();
    Path* GetGroupRoot(const String& group) override;

    // The stores as settings files; the shared one is opened on demand and
    // is null when it cannot be had.
    Config* GetVarConfig();
    Config* GetUserConfig();
    Config* GetSharedConfig();
    ScriptStore* GetVarStore() override;
    ScriptStore* GetUserStore() override;
    ScriptStore* GetSharedStore() override;
    void Quit(bool result) override;
    Updater* GetUpdater() override;

    const String& GetProductName() const { return m_productName; }
    const String& GetStartScriptName() const { return m_startScriptName; }
    const ScriptMap& Scripts() const { return m_scripts; }
    ScrappStateGraph* GetStateGraph() const { return m_stateGraph.Get(); }
    bool IsSharedStoreOpen() const { return bool(m_sharedSettings); }

    // How long a "Shared.ini" held by another title is waited for before the
    // store counts as absent, in milliseconds.
    void SetSharedStoreWait(uint32_t milliseconds) { m_sharedStoreWait = milliseconds; }

    // The folders below the application-data folder.
    static constexpr const char16_t* kCompanyFolder = u"KOLVO Company";
    static constexpr const char16_t* kSharedFolder = u"KOLVO Company/Shared";

private:
    bool LocateStartScript();
    bool ReadApp();
    bool MakeRoots();
    bool FillSearchPath();
    bool LoadUserSettings();
    bool SelectLanguage();
    // Reports each search folder found missing since the last call.
    void NoteMissingFolders();
    void CloseSharedStore();
    void Shutdown();

    Config m_variables;
    Config m_userSettings;
    // "Player.ini" beside "UserData.ini", and where it is.
    Config m_playerSettings;
    Path m_playerSettingsPath;
    std::unique_ptr<Config> m_sharedSettings;
    ConfigScriptStore m_varStore;
    ConfigScriptStore m_userStore;
    ConfigScriptStore m_sharedStore;
    String m_productName;
    String m_startScriptName;
    std::unique_ptr<Path> m_primaryRoot;
    std::unique_ptr<Path> m_secondaryRoot;
    // The roots' folders themselves: a path holds only the folder above
    // what it names, and a disc image stays mounted while its root is held.
    RefPointer<Directory> m_primaryFolder;
    RefPointer<Directory> m_secondaryFolder;
    std::unique_ptr<Path> m_sharedRoot;
    std::unique_ptr<Path> m_userRoot;
    String m_secondaryVolumeName;
    ByteString m_secondaryVolumeIdent;
    BasicList<RefPointer<SearchPathA>> m_searchPaths;
    RefPointer<DefaultSearchPath> m_defaultSearchPath;
    // The folders "Locale" added, as group and text, to name the key of a
    // missing folder; every other folder came from "SearchPath".
    BasicArray<std::pair<String, String>> m_localeFolders;
    size_t m_notedMissing { 0 };
    ScriptMap m_scripts;
    Script* m_startScript { nullptr };
    RefPointer<ScrappStateGraph> m_stateGraph;
    bool m_updating { false };
    bool m_shutDown { false };
    std::unique_ptr<InstanceLock> m_instanceLock;
    uint32_t m_sharedStoreWait { 2000 };
};

// Builds the scripted application for the registry: an object whose
// initialization fails is released and nothing is registered.
class ScrappInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override;
};

// The registry's scripted application, made on first request; null when it
// cannot be initialized (the next request tries again).
RefPointer<Scrapp> GetScrapp();

} // namespace KOLVO
