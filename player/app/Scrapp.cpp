/*
 * Turns a start script into a running title and serves it until it ends. Init runs its steps in a
 * fixed order, each using what the one before stored, and stops at the first that reports a
 * failure. Start then makes the root state graph, and Update moves it on once a frame until an end
 * state quits the application. File lookups, further scripts and the settings stores are answered
 * on demand from the same members, under the object's lock. Shutdown, reached from FinalRelease or
 * the destructor, writes settings back before it releases the graph, the scripts and the roots, in
 * that order.
 */
#include "app/Scrapp.h"

#include "app/Application.h"
#include "app/FailedSaves.h"
#include "app/FailureLine.h"
#include "app/MessengerDiagnosis.h"
#include "app/PlayerSettings.h"
#include "app/ProductName.h"
#include "app/RunSettings.h"
#include "app/ScrappErrors.h"
#include "app/ScrappStateGraph.h"
#include "app/ScriptFileName.h"
#include "app/StartScriptLocation.h"
#include "core/TextEncoding.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "script/ScriptKeyEnumerators.h"
#include "storage/Directory.h"
#include "storage/Folders.h"
#include "storage/InstanceLock.h"
#include "storage/Path.h"
#include "storage/SaveFile.h"

#include <chrono>
#include <thread>

namespace KOLVO {

namespace {

// Each start script key read below comes from this section.
const String kApp(u"App");

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

// A settings file that cannot be written is told to the user when the run
// ends, and the run then ends in failure.
bool SaveSettings(Config& settings, const Path& path, bool keepOpen)
{
    if (settings.Save(path, keepOpen))
        return true;
    NoteFailedSave(DisplayName(path), settings.Problem());
    return false;
}

} // namespace

// The variable and user stores wrap settings members that live as long as this object, so they are
// bound once here. The shared store is left unbound, because its settings are opened and closed
// again while the title runs.
Scrapp::Scrapp()
    : Messenger(String(u"Scrapp"), nullptr, nullptr)
    , m_varStore(&m_variables)
    , m_userStore(&m_userSettings)
{
    m_defaultSearchPath = new DefaultSearchPath(this);
    RegisterSearchPath(m_defaultSearchPath.Get());
    SetScriptContext(this);
}

// Does the work of Shutdown only when FinalRelease has not already done it.
Scrapp::~Scrapp()
{
    Shutdown();
    // The search path is reference counted and may outlive this object, so its pointer back to
    // this root source is cleared.
    if (m_defaultSearchPath)
        m_defaultSearchPath->SetRootSource(nullptr);
    // Another object may have installed itself as the context since; only this object's own
    // registration is withdrawn.
    if (GetScriptContext() == this)
        SetScriptContext(nullptr);
}

// The order matters: ReadApp needs the loaded script, MakeRoots needs the product name,
// LoadUserSettings needs the user root, and SelectLanguage needs the language held in the user
// settings.
bool Scrapp::Init()
{
    ObjectLock guard(*this);
    return LocateStartScript() && ReadApp() && MakeRoots() && FillSearchPath() && LoadUserSettings()
        && SelectLanguage();
}

// Finds and loads the start script, then sets the primary root from it. The members are assigned
// only after the load succeeded, so a failure leaves them untouched.
bool Scrapp::LocateStartScript()
{
    Application* application = Application::Instance();
    if (!application) {
        ReportScrappError(kScrappErrorNoApplication, String(u"There is no application to start the title in"));
        return false;
    }
    const String& argument = application->StartArgument();
    if (argument.IsEmpty()) {
        ReportScrappError(kScrappErrorNoStartArgument, String(u"No start script was given"));
        return false;
    }
    // The qualified name picks the free function; unqualified, the call would find this member.
    StartScriptLocation location = KOLVO::LocateStartScript(argument);
    const String& native = location.native;
    switch (location.outcome) {
    case StartScriptLocation::Outcome::DiscUnreadable:
        ReportScrappError(kScrappErrorStartFolder, location.problem);
        return false;
    case StartScriptLocation::Outcome::NotLocal:
        ReportScrappError(
            kScrappErrorNotLocal, String(u"The start script ") + Quoted(argument) + u" names no local file");
        return false;
    case StartScriptLocation::Outcome::NoFolder:
        ReportScrappError(kScrappErrorStartFolder,
            String(u"The start script ") + Quoted(native) + u" cannot be found: its folder does not exist");
        return false;
    case StartScriptLocation::Outcome::NoStartScript:
        ReportScrappError(kScrappErrorStartScriptMissing,
            String(u"The folder ") + Quoted(native) + u" holds no start script (" + kStartScriptName + u")");
        return false;
    case StartScriptLocation::Outcome::Found:
        break;
    }
    const Path& path = location.path;
    auto script = std::make_unique<Script>();
    if (!script->Load(path, true)) {
        // A failed load does not say why, so the file is looked for afterwards to tell a missing
        // script from a broken one.
        if (!path.IsFile()) {
            ReportScrappError(
                kScrappErrorStartScriptMissing, String(u"The start script ") + Quoted(native) + u" does not exist");
        } else {
            String text = String(u"The start script ") + Quoted(native) + u" does not parse";
            // Zero means that no line is known, and the message then leaves it out.
            if (script->FailedLine()) {
                text += u" (line ";
                text.AppendUInt64(script->FailedLine());
                text += u")";
            }
            ReportScrappError(kScrappErrorStartScriptBroken, text);
        }
        return false;
    }
    m_startScriptName = path.Text();
    // The root starts as the script's own path and goes up one level, so primary files are looked
    // for beside the start script.
    m_primaryRoot = std::make_unique<Path>(path);
    m_primaryRoot->Up();
    m_primaryFolder = path.GetBase();
    // Ownership passes to m_scripts on the next line; m_startScript is only a second pointer to
    // the same object and must not be deleted itself.
    m_startScript = script.release();
    // GetScript builds its keys the same way, so a title that refers to its own start script gets
    // this object and not a second copy.
    m_scripts[path.FullText(true)] = m_startScript;
    return true;
}

// Checks the name before it is used: the lock is named after it, and MakeRoots later makes a
// folder from it.
bool Scrapp::ReadApp()
{
    String file = Quoted(ScriptFileName(m_startScript));
    if (!m_startScript->FindSection(kApp)) {
        ReportError(kScrappErrorSearchPath, String(u"The start script ") + file + u" has no section [App]");
        return false;
    }
    ReadKey(*m_startScript, kApp, String(u"ProductName"), m_productName);
    if (m_productName.IsEmpty()) {
        ReportScrappError(kScrappErrorNoProductName, String(u"The start script ") + file + u" has no ProductName");
        return false;
    }
    if (ProductNameClimbsOut(m_productName)) {
        ReportScrappError(kScrappErrorBadProductName,
            String(u"The ProductName ") + Quoted(m_productName) + u" of " + file + u" climbs out of its folder");
        return false;
    }

    // Refused before any folder or file of the title is made.
    InstanceLock::Outcome outcome = InstanceLock::Outcome::Unavailable;
    // The lock is a member that Shutdown does not release, so it is still held while the settings
    // are written and goes only with this object.
    m_instanceLock = InstanceLock::Acquire(InstanceLock::MutexName(m_productName), &outcome);
    if (!m_instanceLock) {
        if (outcome == InstanceLock::Outcome::HeldElsewhere)
            ReportScrappError(kScrappErrorRunning,
                String(u"Another copy of ") + Quoted(m_productName) + u" is running (" + file + u")");
        else
            ReportScrappError(kScrappErrorLock,
                String(u"The single-instance lock of ") + Quoted(m_productName) + u" cannot be taken");
        return false;
    }

    ReadKey(*m_startScript, kApp, String(u"SecondaryVolumeName"), m_secondaryVolumeName);
    String ident;
    ReadKey(*m_startScript, kApp, String(u"SecondaryVolumeIdent"), ident);
    std::string bytes;
    // The identifier is narrowed to one byte a character, which loses nothing below 128: "A" is 65
    // and passes, while "é" is 233 and is refused.
    for (char16_t unit : ident.View()) {
        if (unit >= 128) {
            ReportScrappError(kScrappErrorVolumeIdent,
                String(u"The SecondaryVolumeIdent of ") + file + u" holds a character that is not ASCII");
            return false;
        }
        bytes.push_back(char(unit));
    }
    m_secondaryVolumeIdent = ByteString(bytes);
    return true;
}

// Makes both folders when they are missing. For a ProductName of "Demo" the user root is "KOLVO
// Company/Demo", beside "KOLVO Company/Shared", which all titles use in common.
bool Scrapp::MakeRoots()
{
    RefPointer<Directory> data = GetFolder(kFolderApplicationData);
    if (!data) {
        ReportScrappError(kScrappErrorDataFolder, String(u"There is no application-data folder for the settings"));
        return false;
    }
    RefPointer<Directory> shared = data->OpenDirectory(String(kSharedFolder), true);
    if (!shared) {
        ReportScrappError(kScrappErrorSharedFolder,
            String(u"The folder ") + Quoted(DisplayName(Path(data.Get(), String(kSharedFolder)))) + u" cannot be made");
        return false;
    }
    m_sharedRoot = std::make_unique<Path>(shared.Get());
    String userFolder = String(kCompanyFolder) + u"/" + m_productName;
    RefPointer<Directory> user = data->OpenDirectory(userFolder, true);
    if (!user) {
        ReportScrappError(kScrappErrorUserFolder,
            String(u"The folder ") + Quoted(DisplayName(Path(data.Get(), userFolder))) + u" cannot be made");
        return false;
    }
    m_userRoot = std::make_unique<Path>(user.Get());
    return true;
}

// Adds the folders in the order the script gives them. The result of AddPath is ignored here,
// whereas SelectLanguage treats a refused folder as a failure.
bool Scrapp::FillSearchPath()
{
    ScriptKeyFragmentStreamEnumerator keys;
    if (!m_startScript->EnumerateKeys(kApp, String(u"SearchPath"), keys)) {
        ReportError(kScrappErrorSearchPath,
            String(u"The SearchPath of ") + Quoted(ScriptFileName(m_startScript)) + u" does not parse");
        return false;
    }
    // Duplicates and unknown groups are passed over.
    for (FragmentStream& stream : keys.streams)
        while (const Fragment* entry = stream.NextFragment())
            m_defaultSearchPath->AddPath(*entry);
    return true;
}

// Leaves the user settings loaded with their path known, which is what lets Shutdown write them
// back later.
bool Scrapp::LoadUserSettings()
{
    RefPointer<Directory> user = m_userRoot->OpenDirectory(false);
    Path file(user.Get(), String(u"UserData.ini"));
    bool loaded = false;
    // On a first run there is no file yet, so the still empty settings are saved to make one. This
    // also shows at the start whether the folder can be written. Without the folder, loaded stays
    // false.
    if (user)
        loaded = file.IsFile() ? m_userSettings.Load(file, false) : m_userSettings.Save(file, false);
    if (!loaded) {
        String reason = m_userSettings.Problem();
        ReportScrappError(kScrappErrorUserSettings,
            String(u"The user settings ") + Quoted(DisplayName(file)) + u" cannot be read or written"
                + (reason.IsEmpty() ? String() : u": " + reason));
        return false;
    }
    // The player's own choices for the title; a file that cannot be read
    // leaves the player's defaults.
    Path player(user.Get(), String(kPlayerSettingsName));
    if (player.IsFile() && m_playerSettings.Load(player, false))
        ApplyPlayerSettings(m_playerSettings, RunSettings::Current());
    // Kept even when the file is absent or unreadable, so that window choices made during this run
    // can still be saved there.
    m_playerSettingsPath = player;
    return true;
}

// A title without Locale folders is valid and returns early, before the text encoding is given a
// language.
bool Scrapp::SelectLanguage()
{
    BasicArray<Fragment>* locale = nullptr;
    if (!m_startScript->GetKey(kApp, String(u"Locale"), locale) || locale->empty())
        return true;
    String language;
    m_userSettings.GetValue(String(), String(u"Language"), language);
    TextEncoding::Instance().SetLanguage(language);
    // LanguageFolder combines each entry with the language into a folder fragment, whose first
    // child names the group.
    for (const Fragment& entry : *locale) {
        Fragment folder = DefaultSearchPath::LanguageFolder(entry, language);
        String group = folder.HasChildren() ? folder.Children().front().TextString() : String();
        if (!m_defaultSearchPath->AddPath(folder)) {
            ReportScrappError(kScrappErrorLocale,
                String(u"The Locale folder ") + Quoted(folder.TextString()) + u" of group " + Quoted(group) + u" in "
                    + Quoted(ScriptFileName(m_startScript)) + u" cannot be added");
            return false;
        }
        // Remembered so that NoteMissingFolders can blame the Locale key and not SearchPath.
        m_localeFolders.emplace_back(group, folder.TextString());
    }
    return true;
}

// Needs a successful Init. Failures before the scope below are reported on their own; those inside
// it gather under one error that names the graph.
bool Scrapp::Start()
{
    ObjectLock guard(*this);
    // ScriptFileName accepts null, so the name can be built before m_startScript is checked.
    String file = Quoted(ScriptFileName(m_startScript));
    BasicArray<Fragment>* graphKey = nullptr;
    if (!m_startScript || !m_startScript->GetKey(kApp, String(u"Graph"), graphKey)) {
        ReportScrappError(kScrappErrorNoGraph, String(u"The start script ") + file + u" has no Graph");
        return false;
    }
    if (graphKey->size() != 1) {
        ReportScrappError(kScrappErrorGraphValues, String(u"The Graph of ") + file + u" must hold exactly one name");
        return false;
    }
    String name;
    FragmentStream(*graphKey).ReadString(name);
    if (name.IsEmpty()) {
        ReportScrappError(kScrappErrorGraphName, String(u"The Graph of ") + file + u" is empty");
        return false;
    }
    {
        // What went wrong inside gathers below the failure it caused.
        ErrorScope scope(ScrappErrorCode(kScrappErrorGraphStart),
            String(u"The Graph ") + Quoted(name) + u" of " + file + u" does not start");
        RefPointer<Messenger> made = CreateMessenger(name, nullptr, m_startScript);
        // The script chooses the class, so the messenger may be something else. In that case made
        // drops it on return.
        auto* graph = dynamic_cast<ScrappStateGraph*>(made.Get());
        if (!graph) {
            // Two cases need different words: a messenger was made but is of the wrong class, or
            // none was made at all.
            String reason = made
                ? String(u"its Class ") + Quoted(SectionClassName(name, m_startScript)) + u" is no state graph"
                : UnmadeMessengerReason(name, m_startScript);
            ReportScrappError(kScrappErrorNotAGraph, reason);
            return false;
        }
        // Stored before the start state is entered, so that GetStateGraph already answers while
        // StartGraph runs; a failed start clears it again.
        m_stateGraph = graph;
        if (!graph->StartGraph()) {
            m_stateGraph = nullptr;
            ReportScrappError(kScrappErrorGraphEnter, String(u"its start state cannot be entered"));
            return false;
        }
    }
    if (Application* application = Application::Instance())
        Observe(application->GetUpdater());
    return true;
}

// The graph moves first, then its end state is examined, and the shared settings are closed last,
// so that what the graph wrote in this frame is saved with them.
void Scrapp::Update()
{
    ObjectLock guard(*this);
    // The lock can be taken again by the thread that holds it, as ResolveFile does through
    // FindSearchPath, so it does not stop a nested update. This flag does.
    if (m_updating)
        return;
    m_updating = true;
    // The local reference keeps the graph alive through the frame even if Stop clears the member
    // meanwhile.
    if (RefPointer<ScrappStateGraph> graph = m_stateGraph) {
        // Noted so that an error from an earlier frame is not later given as the cause of the end.
        const ErrorTree* before = CurrentErrorRoot().Newest();
        {
            ErrorScope frame(ScrappErrorCode(kScrappErrorGraphFrame), String(u"While the title's graph moved on"));
            graph->UpdateGraph();
        }
        uint32_t id = 0;
        if (graph->RestsInEndState(id)) {
            // State 1 is the built-in end and counts as failure: it leads to Quit(false), while an
            // end state with id 5 leads to Quit(true).
            if (id == 1) {
                const ErrorTree* newest = CurrentErrorRoot().Newest();
                String text(u"The title's graph ended in its built-in end state");
                const ErrorTree* cause = OldestCause(newest);
                // A cause is named only if this frame added an error tree, the tree is the frame's
                // own scope, and something lies beneath it.
                if (newest && newest != before && newest->Code() == ScrappErrorCode(kScrappErrorGraphFrame)
                    && cause != newest)
                    text += String(u" after: ") + cause->Description();
                ReportScrappError(kScrappErrorBuiltInEnd, text);
            }
            Quit(id != 1);
        }
    } else {
        // With no graph there is nothing to drive, so updates stop. GetSharedConfig subscribes
        // again when it needs one to close its store.
        Detach();
    }
    if (m_sharedSettings)
        CloseSharedStore();
    m_updating = false;
}

// Each condition marks work that only Update does: a missing graph has to be detached, open shared
// settings have to be closed, and an end state has to quit the application. Sleeping through any
// of them would leave it undone.
uint32_t Scrapp::QuietFor()
{
    ObjectLock guard(*this);
    RefPointer<ScrappStateGraph> graph = m_stateGraph;
    uint32_t id = 0;
    if (m_updating || !graph || m_sharedSettings || !graph->IsGraphQuiet() || graph->RestsInEndState(id))
        return kUpdateEveryTick;
    return kUpdateNotDue;
}

// Only drops this object's reference, so calling it from within a frame is possible: Update holds
// its own until the frame ends.
bool Scrapp::Stop()
{
    ObjectLock guard(*this);
    m_stateGraph = nullptr;
    return true;
}

// Shutdown comes before the base class releases its part, while the whole object is still usable.
void Scrapp::FinalRelease()
{
    Shutdown();
    Messenger::FinalRelease();
}

// Runs once. The flag is set before any work, so the destructor's call after FinalRelease returns
// at once.
void Scrapp::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    ObjectLock guard(*this);
    // Only settings that were read are written back: a title that did not
    // get as far leaves the file as it was.
    if (!m_userSettings.GetPath().IsEmpty())
        SaveSettings(m_userSettings, m_userSettings.GetPath(), false);
    // Written only when the user changed the window while playing.
    if (!m_playerSettingsPath.IsEmpty() && WindowChoices::Current().Changed()) {
        // The choices go into the settings loaded at the start, and those are then saved to the
        // same file.
        StoreWindowChoices(WindowChoices::Current(), m_playerSettings);
        SaveSettings(m_playerSettings, m_playerSettingsPath, false);
    }
    // Must come before the graph and the roots go: it is the last chance to write shared settings
    // that no further update will close.
    CloseSharedStore();
    // The graph was created with a pointer to the start script, so it is released before the
    // scripts are deleted.
    Stop();
    Detach();
    m_startScript = nullptr;
    // The map owns its scripts through plain pointers. The start script is among them and is
    // deleted here too.
    for (auto& [path, script] : m_scripts)
        delete script;
    m_scripts.clear();
    m_primaryRoot.reset();
    m_secondaryRoot.reset();
    m_sharedRoot.reset();
    m_userRoot.reset();
}

// The pointer is borrowed: null before Init has loaded the script and again after Shutdown.
Script* Scrapp::GetStartScript()
{
    return m_startScript;
}

RefPointer<SearchPathA> Scrapp::FindSearchPath(const String& name)
{
    ObjectLock guard(*this);
    for (const RefPointer<SearchPathA>& searchPath : m_searchPaths)
        if (searchPath->Name() == name)
            return searchPath;
    return nullptr;
}

// Refuses null and names already taken. Names are therefore unique, and the position in the list
// does not affect what FindSearchPath returns.
bool Scrapp::RegisterSearchPath(SearchPathA* searchPath)
{
    ObjectLock guard(*this);
    RefPointer<SearchPathA> held(searchPath);
    if (!held || FindSearchPath(held->Name()))
        return false;
    m_searchPaths.push_front(held);
    return true;
}

// Reads the reference twice: its whole text is the file name, and its first string selects the
// search path that is asked for it.
bool Scrapp::ResolveFile(const Fragment& reference, Path& out)
{
    ObjectLock guard(*this);
    String name = reference.TextString();
    if (name.IsEmpty())
        return false;
    String searchPathName;
    FragmentStream(reference).ReadString(searchPathName);
    RefPointer<SearchPathA> searchPath = FindSearchPath(searchPathName);
    if (searchPath && searchPath->Find(name, out))
        return true;
    // Missing folders are reported only once a lookup has failed, since they may explain it; a
    // title that finds all its files never hears of them.
    NoteMissingFolders();
    return false;
}

// The index persists between calls, so each folder is reported once. With three missing folders
// and two already noted, only the third is reported and the index becomes 3. This relies on the
// list growing only at its end.
void Scrapp::NoteMissingFolders()
{
    const BasicArray<DefaultSearchPath::MissingFolder>& missing = m_defaultSearchPath->MissingFolders();
    for (; m_notedMissing < missing.size(); ++m_notedMissing) {
        const DefaultSearchPath::MissingFolder& folder = missing[m_notedMissing];
        String key(u"SearchPath");
        for (const auto& [group, text] : m_localeFolders)
            if (group.EqualsNoCase(folder.group) && text.EqualsNoCase(folder.text))
                key = String(u"Locale");
        ReportScrappError(kScrappErrorFolderMissing, MissingFolderLine(folder.text, key, folder.where));
    }
}

// The returned script stays owned by m_scripts and is valid until Shutdown. A failed load is not
// remembered, so the next request tries the file again.
Script* Scrapp::GetScript(const Fragment& reference)
{
    ObjectLock guard(*this);
    Path path;
    if (!ResolveFile(reference, path)) {
        ReportScrappError(kScrappErrorScriptMissing,
            String(u"The script file ") + Quoted(reference.TextString()) + u" is not on the search path");
        return nullptr;
    }
    // The key is the resolved path, not the reference, so different references to one file share a
    // single script.
    String key = path.FullText(true);
    auto found = m_scripts.find(key);
    if (found != m_scripts.end())
        return found->second;
    auto script = std::make_unique<Script>();
    if (!script->Load(path, true)) {
        String text = String(u"The script file ") + Quoted(DisplayName(path)) + u" does not load";
        if (script->FailedLine()) {
            text += u" (line ";
            text.AppendUInt64(script->FailedLine());
            text += u")";
        }
        ReportScrappError(kScrappErrorScriptBroken, text);
        return nullptr;
    }
    Script* loaded = script.release();
    m_scripts[key] = loaded;
    return loaded;
}

// Borrowed, like the other roots: null until Init has set it and again after Shutdown.
Path* Scrapp::GetPrimaryRoot()
{
    return m_primaryRoot.get();
}

Path* Scrapp::GetSharedRoot()
{
    return m_sharedRoot.get();
}

Path* Scrapp::GetUserRoot()
{
    return m_userRoot.get();
}

// Looked up on first use and kept once found. A failed search is not kept.
Path* Scrapp::GetSecondaryRoot()
{
    ObjectLock guard(*this);
    if (m_secondaryRoot)
        return m_secondaryRoot.get();
    // Both the name and the identifier are needed to recognise the disc; a title that gives
    // neither or just one has no secondary root.
    if (m_secondaryVolumeName.IsEmpty() || m_secondaryVolumeIdent.IsEmpty())
        return nullptr;
    // No dialog asks for the disc: a title whose disc is absent runs on with
    // what the other groups hold, and the next lookup examines the drives again.
    Path root
        = FindVolume(m_secondaryVolumeName, String(m_secondaryVolumeIdent.Bytes(), m_secondaryVolumeIdent.Length()));
    if (root.IsEmpty())
        return nullptr;
    m_secondaryRoot = std::make_unique<Path>(root);
    m_secondaryFolder = root.OpenDirectory(false);
    return m_secondaryRoot.get();
}

// Maps the group names used in search folders to roots. Null means an unknown group or a root that
// is not available now, and asking for "Secondary" may search the drives.
Path* Scrapp::GetGroupRoot(const String& group)
{
    if (group == String(u"Primary"))
        return GetPrimaryRoot();
    if (group == String(u"Secondary"))
        return GetSecondaryRoot();
    if (group == String(u"Shared"))
        return GetSharedRoot();
    if (group == String(u"User"))
        return GetUserRoot();
    return nullptr;
}

// Shutdown does not write these variables back, unlike the user settings.
Config* Scrapp::GetVarConfig()
{
    return &m_variables;
}

Config* Scrapp::GetUserConfig()
{
    return &m_userSettings;
}

// Opens the shared settings on demand. The pointer is good only until the next update closes the
// store, so callers must ask again and not keep it.
Config* Scrapp::GetSharedConfig()
{
    ObjectLock guard(*this);
    if (m_sharedSettings)
        return m_sharedSettings.get();
    // The next update writes the store back and lets the file go.
    if (Application* application = Application::Instance())
        Observe(application->GetUpdater());
    RefPointer<Directory> shared = m_sharedRoot ? m_sharedRoot->OpenDirectory(false) : nullptr;
    if (!shared)
        return nullptr;
    Path file(shared.Get(), String(u"Shared.ini"));
    auto store = std::make_unique<Config>();
    // Another title holds the file from its first use in a frame to its next
    // update; a file that stays out of reach counts as absent. A missing file
    // is made (and held) at once, unless another title made it first.
    uint32_t waited = 0;
    // Each try checks again whether the file exists, because another title may make or remove it
    // between tries. With the default wait of 2000 and sleeps of 10 milliseconds, there are at
    // most 200 sleeps and 201 tries; a wait of 0 gives a single try.
    while (!(file.IsFile() ? store->Load(file, true) : store->Save(file, true))) {
        // Only another title's hold is worth waiting for.
        if (waited >= m_sharedStoreWait || !store->HeldElsewhere()) {
            String reason = store->Problem();
            if (reason.IsEmpty())
                reason = store->HeldElsewhere() ? u"is held by another program" : u"cannot be opened";
            ReportScrappError(kScrappErrorSharedSettings,
                String(u"The shared settings ") + Quoted(DisplayName(file)) + u" cannot be opened: " + reason);
            // What the title meant to keep there is lost.
            NoteFailedSave(DisplayName(file), reason);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waited += 10;
    }
    // Kept only after a successful open, so a failure leaves the member null and a later call
    // starts afresh.
    m_sharedSettings = std::move(store);
    return m_sharedSettings.get();
}

// The store is dropped even when saving fails; SaveSettings has then noted the failure.
void Scrapp::CloseSharedStore()
{
    if (!m_sharedSettings)
        return;
    SaveSettings(*m_sharedSettings, m_sharedSettings->GetPath(), true);
    m_sharedSettings.reset();
}

ScriptStore* Scrapp::GetVarStore()
{
    return &m_varStore;
}

ScriptStore* Scrapp::GetUserStore()
{
    return &m_userStore;
}

// Bound anew on each call, because every reopening makes a new settings object and the old binding
// would point to a destroyed one.
ScriptStore* Scrapp::GetSharedStore()
{
    Config* config = GetSharedConfig();
    if (!config)
        return nullptr;
    m_sharedStore.SetConfig(config);
    return &m_sharedStore;
}

// Does nothing when there is no application to end.
void Scrapp::Quit(bool result)
{
    if (Application* application = Application::Instance())
        application->Quit(result);
}

Updater* Scrapp::GetUpdater()
{
    Application* application = Application::Instance();
    return application ? application->GetUpdater() : nullptr;
}

// A failed Init drops the only reference on return, so the half-built object is released here.
RefPointer<Object> ScrappInstantiator::Create()
{
    RefPointer<Scrapp> scrapp(new Scrapp);
    if (!scrapp->Init())
        return nullptr;
    return RefPointer<Object>(scrapp.Get());
}

// The cast passes null through, so a failed creation and an object of another type both give null.
RefPointer<Scrapp> GetScrapp()
{
    ScrappInstantiator instantiator;
    RefPointer<Object> made = ObjectRegistry::Instance().GetOrCreate(kRegistryScrapp, instantiator);
    return RefPointer<Scrapp>(dynamic_cast<Scrapp*>(made.Get()));
}

} // namespace KOLVO
