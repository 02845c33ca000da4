/*
 * Checks a title without playing it and lists what the player would refuse or miss. Check finds
 * and loads the start script, CheckApp reads its [App] section and sets up the group folders and
 * the search path, and the objects to look at go into a queue. CheckObject takes them one at a
 * time, follows Defined to the script that holds the section, and applies the rules of its class.
 * Problems gather in one list, sorted at the end; a trial build of the graph runs only when that
 * list holds nothing worse than warnings.
 */
#include "check/TitleCheck.h"

#include "check/TitleCheckGames.h"
#include "check/TitleCheckKeys.h"
#include "check/TitleCheckScreens.h"
#include "check/TitleCheckStates.h"

#include "app/FailureLine.h"
#include "app/MessengerDiagnosis.h"
#include "app/ProductName.h"
#include "app/ScrappStateGraph.h"
#include "app/StartScriptLocation.h"
#include "core/ErrorReporting.h"
#include "core/Platform.h"
#include "messenger/Messenger.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "storage/Config.h"
#include "storage/Directory.h"
#include "storage/File.h"
#include "storage/Folders.h"

#include <algorithm>
#include <map>

namespace KOLVO {

namespace {

const String kApp(u"App");
const String kViewport(u"Viewport");

String NativeName(const Path& path)
{
    String storage = path.FullText(true);
    String native = StorageToNativePath(storage);
    return native.IsEmpty() ? storage : native;
}

using ClassRule = void (*)(TitleCheckContext&, Script&, const String&);

// The checks of each script class beyond its name; classes join as the
// player learns them.
const std::map<String, ClassRule>& ClassRules()
{
    static const std::map<String, ClassRule> rules {
        { String(u"StateGraph"), &CheckGraph },
        { String(u"NavigationStateGraph"), &CheckGraph },
        { String(u"RecursiveState"), &CheckRecursiveState },
        { String(u"NavigationState"), &CheckNavigationState },
        { String(u"FullscreenMovieState"), &CheckFullscreenMovieState },
        { String(u"Viewport"), &CheckViewport },
    };
    return rules;
}

// Null for an empty name as well as for a folder that does not exist, so a group without a folder
// simply has no root.
std::unique_ptr<Path> ExistingFolder(const std::string& native)
{
    Path path;
    if (native.empty() || !path.Navigate(NativeToStoragePath(String::FromUtf8(native))) || !path.IsDirectory())
        return nullptr;
    return std::make_unique<Path>(path);
}

} // namespace

std::string FormatTitleProblem(const TitleProblem& problem)
{
    std::string line = problem.file;
    if (!line.empty() && problem.line)
        line += ":" + std::to_string(problem.line);
    if (!line.empty())
        line += ": ";
    return line + (problem.warning ? "warning: " : "") + problem.text;
}

// Becomes the script context for as long as it lives, and keeps the one before it to put back.
// Nested checks must therefore end in the reverse order of their start.
TitleCheck::TitleCheck()
    : m_previousContext(GetScriptContext())
{
    m_searchPath = new DefaultSearchPath(this);
    SetScriptContext(this);
}

TitleCheck::~TitleCheck()
{
    // The search path is held by reference count and could outlive this check, so it must not keep
    // a pointer to it.
    m_searchPath->SetRootSource(nullptr);
    SetScriptContext(m_previousContext);
}

// Scripts are matched by address, which works because each has its own allocation that does not
// move when m_scripts grows. Null, or a script that was not loaded here, gives null.
const TitleCheck::Loaded* TitleCheck::Find(const Script* script) const
{
    for (const auto& loaded : m_scripts)
        if (loaded->script.get() == script)
            return loaded.get();
    return nullptr;
}

void TitleCheck::Problem(const Place& place, const String& text)
{
    Note(place, text, false);
}

void TitleCheck::Warning(const Place& place, const String& text)
{
    Note(place, text, true);
}

bool TitleCheck::HasProblems() const
{
    for (const TitleProblem& problem : m_problems)
        if (!problem.warning)
            return true;
    return false;
}

// The place is turned into a file and line here, through the lines recorded by Load. A script that
// is not in m_scripts gives neither. A place with an empty key points at the section's header.
void TitleCheck::Note(const Place& place, const String& text, bool warning)
{
    TitleProblem problem;
    problem.text = text.ToUtf8();
    problem.warning = warning;
    if (const Loaded* loaded = Find(place.script)) {
        problem.file = loaded->file.ToUtf8();
        problem.line = place.key.IsEmpty() ? loaded->lines.SectionLine(place.section)
                                           : loaded->lines.KeyLine(place.section, place.key, place.occurrence);
    }
    // The same spot may be reached along several ways, so an equal entry is kept once.
    for (const TitleProblem& earlier : m_problems)
        if (earlier.file == problem.file && earlier.line == problem.line && earlier.text == problem.text
            && earlier.warning == problem.warning)
            return;
    m_problems.push_back(std::move(problem));
}

// Parses each value on its own and carries on after a bad one. Occurrences are counted by
// lowercase name within the section, as KeyLine ignores case too: "File", "file" and "File" count
// 0, 1 and 2.
void TitleCheck::CheckValues(Loaded& loaded)
{
    for (Script::Section* section : loaded.script->Sections()) {
        std::map<String, uint32_t> seen;
        for (Script::Key* key : section->keys) {
            uint32_t occurrence = seen[TitleLower(key->name)]++;
            BasicArray<Fragment> fragments;
            if (!key->value.IsEmpty() && !ParseFragments(key->value, fragments))
                Problem({ loaded.script.get(), section->name, key->name, occurrence },
                    String(u"the value of ") + key->name + u" does not parse");
        }
    }
}

// Null when the script cannot be loaded; the problem is then already listed. On success m_scripts
// owns the script, and the pointer stays good as that list grows.
Script* TitleCheck::Load(const Path& path)
{
    auto loaded = std::make_unique<Loaded>();
    loaded->script = std::make_unique<Script>();
    loaded->file = NativeName(path);
    // Values are parsed key by key below, so that every bad one is listed.
    if (!loaded->script->Load(path, false)) {
        // Written to the list directly, since Note could not find the file name of a script that
        // is not in m_scripts.
        m_problems.push_back({ loaded->file.ToUtf8(), loaded->script->FailedLine(),
            path.IsFile() ? "a comment is not closed" : "the file cannot be read" });
        return nullptr;
    }
    if (RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false)) {
        uint64_t size = file->GetSize();
        std::string bytes(size_t(size), '\0');
        if (size && file->ReadAt(0, size, bytes.data(), nullptr))
            loaded->lines = ScriptLines(Script::DecodeBytes(bytes.data(), bytes.size()));
    }
    Script* script = loaded->script.get();
    // Must come before CheckValues, whose problems find their file and line through m_scripts.
    m_scripts.push_back(std::move(loaded));
    CheckValues(*m_scripts.back());
    CollectTextUses(*script, m_texts);
    return script;
}

// After false, out may hold a candidate that failed, so use it only after true.
bool TitleCheck::ResolveFile(const Fragment& reference, Path& out)
{
    String name = reference.TextString();
    if (name.IsEmpty())
        return false;
    String searchPath;
    FragmentStream(reference).ReadString(searchPath);
    // The player registers one search path, the one with the empty name.
    return searchPath.IsEmpty() && m_searchPath->Find(name, out);
}

// A file already loaded under the same full path, in whatever case, gives the same Script again,
// which Defining needs to see a circle by comparing pointers. Null means either unresolved, which
// is not reported here, or not loadable, which Load has listed.
Script* TitleCheck::GetScript(const Fragment& reference)
{
    Path path;
    if (!ResolveFile(reference, path))
        return nullptr;
    String full = path.FullText(true);
    for (const auto& loaded : m_scripts)
        if (loaded->script->GetPath().FullText(true).EqualsNoCase(full))
            return loaded->script.get();
    return Load(path);
}

// A folder the play drops for good, named where it is written. When its
// archive is there the archive did not open; without this, every file in it
// would read as merely missing.
void TitleCheck::CheckSearchFolder(const String& folder, const String& group, const Place& place, const String& key)
{
    // Without a root, as when the volume is not present, nothing can be said about the folder.
    Path* root = GetGroupRoot(group);
    RefPointer<Directory> directory = root ? root->OpenDirectory(false) : nullptr;
    if (!directory || DefaultSearchPath::OpenFolder(*directory, folder))
        return;
    // A copy, since Navigate moves the path and the root is needed again. For the folder "Data" it
    // looks for the file "Data.trn".
    Path archive(*root);
    String name = folder + u".trn";
    if (archive.Navigate(name) && archive.IsFile())
        Problem(place,
            String(u"the ") + key + u" folder " + TitleQuoted(folder) + u" is the archive " + TitleQuoted(name)
                + u", which is damaged or not an archive");
    else
        Warning(place, MissingFolderLine(folder, key, DefaultSearchPath::FolderText(*directory, folder)));
}

// Null for an unknown group and for one whose folder was not found. Check sets the primary root
// and CheckApp the others, so an earlier call finds nothing. The paths stay owned by this check.
Path* TitleCheck::GetGroupRoot(const String& group)
{
    if (group == String(u"Primary"))
        return m_primaryRoot.get();
    if (group == String(u"User"))
        return m_userRoot.get();
    if (group == String(u"Shared"))
        return m_sharedRoot.get();
    if (group == String(u"Secondary"))
        return m_secondaryRoot.get();
    return nullptr;
}

// Follows the Defined key of the named section from script to script until one has none; that
// script is the one to hold the object itself. Null for a null script and after a broken chain; a
// link that cannot be followed is noted at its own Defined line.
Script* TitleCheck::Defining(const String& name, Script* script)
{
    std::vector<Script*> visited;
    while (script) {
        BasicArray<Fragment>* defined = nullptr;
        if (!script->GetKey(name, String(u"Defined"), defined))
            return script;
        Place place { script, name, String(u"Defined"), 0 };
        visited.push_back(script);
        if (defined->size() != 1) {
            Problem(place, String(u"Defined must name exactly one file"));
            return nullptr;
        }
        Path path;
        // Resolved here first, so that a file missing from the search path gets its own message; a
        // null from GetScript afterwards means that loading failed.
        if (!ResolveFile(defined->front(), path)) {
            Problem(place,
                String(u"Defined names ") + TitleQuoted(defined->front().TextString())
                    + u", which is not on the search path");
            return nullptr;
        }
        Script* next = GetScript(defined->front());
        if (!next)
            return nullptr;
        // However long, a chain that never comes back is followed, as the
        // player follows it.
        if (std::find(visited.begin(), visited.end(), next) != visited.end()) {
            // If A names B and B names A, visited holds A and B when A comes up again, and the
            // problem is placed in B.
            Problem(place, String(u"Defined leads round in a circle back to ") + TitleQuoted(Find(next)->file));
            return nullptr;
        }
        script = next;
    }
    return nullptr;
}

Script* TitleCheck::ViewportScript() const
{
    Script* script = m_start ? MessengerFactory::DefiningScript(kViewport, m_start) : nullptr;
    return script && script->FindSection(kViewport) ? script : nullptr;
}

void TitleCheck::UsesText(const Place& place, const Fragment& value)
{
    m_texts.push_back({ place, value });
}

// Only queues the name, so that objects naming each other do not nest calls; m_visited in
// CheckObject ends such a circle.
void TitleCheck::Follow(const String& name, const Place& from, Expect expect)
{
    m_pending.push_back({ name, from, expect });
}

void TitleCheck::CheckObject(const Pending& pending)
{
    // Resolved before the visited test, so that an object named from several scripts counts as the
    // one in its defining script.
    Script* script = Defining(pending.name, pending.from.script);
    if (!script)
        return;
    // The file is part of the key because two scripts may hold sections of the same name; the
    // newlines keep the parts apart.
    const Loaded* loaded = Find(script);
    // An object named where it must be something else is looked at again.
    String key = (loaded ? loaded->file : String()) + u"\n" + TitleLower(pending.name) + u"\n";
    key.AppendUInt64(uint64_t(pending.expect));
    if (!m_visited.insert(key).second)
        return;
    // The names every object is held to when it is made.
    if (pending.name.EqualsNoCase(String(u"Parent")))
        Problem(pending.from,
            String(u"names an object ") + TitleQuoted(pending.name)
                + u": the name Parent is reserved and the player refuses it");
    else if (pending.name.FindFirstOf(String(u"@#$%^&*,\"/:")) != String::npos)
        Problem(pending.from,
            String(u"names an object ") + TitleQuoted(pending.name)
                + u", whose name holds one of @#$%^&*,\"/: which the player refuses");
    if (!script->FindSection(pending.name)) {
        Problem(pending.from,
            String(u"names the section ") + TitleQuoted(pending.name) + u", which is missing"
                + (script != pending.from.script ? String(u" from ") + TitleQuoted(loaded->file) : String()));
        return;
    }
    Place section { script, pending.name, String(), 0 };
    BasicArray<Fragment>* classKey = nullptr;
    String className;
    if (script->GetKey(pending.name, String(u"Class"), classKey))
        FragmentStream(*classKey).ReadString(className);
    if (className.IsEmpty()) {
        Problem(section, String(u"the section ") + TitleQuoted(pending.name) + u" has no Class");
        return;
    }
    Place classPlace { script, pending.name, String(u"Class"), 0 };
    MessengerFactory* factory = FindMessengerFactory();
    if (!factory || !factory->FindClass(className)) {
        Problem(classPlace, String(u"the Class ") + TitleQuoted(className) + u" is not known to this player");
        return;
    }
    if (pending.expect == Expect::StateGraph && !IsGraphClass(className)) {
        Problem(classPlace,
            TitleQuoted(pending.name) + u" must be a StateGraph or NavigationStateGraph, not a " + className);
        return;
    }
    if (pending.expect == Expect::State && !IsStateClass(className)) {
        Problem(classPlace, TitleQuoted(pending.name) + u" must be a state, not a " + className);
        return;
    }
    struct Kind {
        Expect expect;
        bool (*is)(const String&);
        const char16_t* what;
    };
    // An expected kind that is neither listed here nor tested above passes with any known class.
    static const Kind kinds[] = {
        { Expect::Viewport, [](const String& name) { return name == String(u"Viewport"); }, u"a Viewport" },
        { Expect::FontCache, [](const String& name) { return name == String(u"FontCache"); }, u"a FontCache" },
        { Expect::Cursor, &IsCursorClass, u"a cursor" },
        { Expect::Control, &IsControlClass, u"a control" },
        { Expect::Augmentation, &IsAugmentationClass, u"an augmentation" },
    };
    for (const Kind& kind : kinds) {
        if (pending.expect == kind.expect && !kind.is(className)) {
            Problem(classPlace, TitleQuoted(pending.name) + u" must be " + kind.what + u", not a " + className);
            return;
        }
    }
    // A class with a rule of its own does not get CheckControl from here, while the game keys are
    // checked in addition to either.
    auto rule = ClassRules().find(className);
    if (rule != ClassRules().end())
        rule->second(*this, *script, pending.name);
    else if (IsControlClass(className) || IsCursorClass(className))
        CheckControl(*this, *script, pending.name);
    if (IsGameClass(className))
        CheckGameKeys(*this, *script, pending.name, className);
}

// True means that m_graphName can be followed, not that [App] is free of problems: a missing
// ProductName is noted and the reading goes on. The group roots are set before the folders are
// read, since CheckSearchFolder needs them, and Graph comes last because its failures return at
// once.
bool TitleCheck::CheckApp()
{
    String file = Find(m_start)->file;
    if (!m_start->FindSection(kApp)) {
        m_problems.push_back({ file.ToUtf8(), 0, "the start script has no section [App]" });
        return false;
    }
    Place app { m_start, kApp, String(), 0 };
    auto at = [&](const char16_t* key, uint32_t occurrence = 0) {
        return Place { m_start, kApp, String(key), occurrence };
    };

    String product;
    ReadKey(*m_start, kApp, String(u"ProductName"), product);
    if (product.IsEmpty())
        Problem(app, String(u"the section [App] has no ProductName"));
    if (ProductNameClimbsOut(product)) {
        Problem(at(u"ProductName"),
            String(u"the ProductName ") + TitleQuoted(product)
                + u" climbs out of the maker's folder with \"..\", which the player refuses");
        // Cleared so that the refused name is not used for a folder below; the user and shared
        // roots then stay null.
        product = String();
    }
    String ident;
    ReadKey(*m_start, kApp, String(u"SecondaryVolumeIdent"), ident);
    for (char16_t unit : ident.View()) {
        if (unit >= 128) {
            Problem(at(u"SecondaryVolumeIdent"), String(u"SecondaryVolumeIdent holds a character that is not ASCII"));
            break;
        }
    }
    String volume;
    ReadKey(*m_start, kApp, String(u"SecondaryVolumeName"), volume);

    // The user's folders are looked at, never made.
    std::string data = Platform::ApplicationDataFolder();
    if (!product.IsEmpty()) {
        m_userRoot = ExistingFolder(data + "/KOLVO Company/" + product.ToUtf8());
        m_sharedRoot = ExistingFolder(data + "/KOLVO Company/Shared");
    }
    // Both names are needed to look for the volume. Without a match the secondary root stays null,
    // and CheckSearchFolder passes over the folders of that group.
    if (!volume.IsEmpty() && !ident.IsEmpty()) {
        Path disc = FindVolume(volume, ident);
        if (!disc.IsEmpty())
            m_secondaryRoot = std::make_unique<Path>(disc);
    }

    for (const TitleKeyValue& key : TitleKeysOf(*m_start, kApp)) {
        if (!key.name.EqualsNoCase(String(u"SearchPath")))
            continue;
        for (const Fragment& entry : key.fragments) {
            // Kept even when the group turns out unknown, for TitleTextCheck at the end.
            m_searchEntries.push_back(entry);
            String group = entry.HasChildren() ? entry.Children().front().TextString() : String();
            if (!m_searchPath->FindGroup(group))
                Problem(at(u"SearchPath", key.occurrence),
                    String(u"the SearchPath folder ") + TitleQuoted(entry.TextString()) + u" names no group"
                        + u" (Primary, User, Shared or Secondary)");
            else if (m_searchPath->AddPath(entry))
                CheckSearchFolder(entry.TextString(), m_searchPath->FindGroup(group)->name,
                    at(u"SearchPath", key.occurrence), String(u"SearchPath"));
        }
    }

    BasicArray<Fragment>* locale = nullptr;
    if (m_start->GetKey(kApp, String(u"Locale"), locale) && !locale->empty()) {
        // Stays empty when there is no user folder or no saved language, and LanguageFolder is
        // then given the empty name.
        String language;
        if (m_userRoot) {
            Config user;
            Path settings(m_userRoot->OpenDirectory(false).Get(), String(u"UserData.ini"));
            if (settings.IsFile() && user.Load(settings, false))
                user.GetValue(String(), String(u"Language"), language);
        }
        m_localeEntries.assign(locale->begin(), locale->end());
        for (const Fragment& entry : *locale) {
            Fragment folder = DefaultSearchPath::LanguageFolder(entry, language);
            String group = folder.HasChildren() ? folder.Children().front().TextString() : String();
            if (!m_searchPath->AddPath(folder))
                Problem(at(u"Locale"),
                    String(u"the Locale folder ") + TitleQuoted(folder.TextString())
                        + u" cannot be added, which stops the title");
            else
                CheckSearchFolder(
                    folder.TextString(), m_searchPath->FindGroup(group)->name, at(u"Locale"), String(u"Locale"));
        }
    }

    String fonts;
    ReadKey(*m_start, kApp, String(u"Fonts"), fonts);
    if (fonts.IsEmpty()) {
        Problem(app, String(u"the section [App] has no Fonts, which the viewport needs"));
    } else {
        m_fontCacheName = fonts;
        // The queued check follows the same chain again; a broken link noted by both is kept once
        // by Note.
        m_fontScript = Defining(fonts, m_start);
        Follow(fonts, at(u"Fonts"), Expect::FontCache);
    }

    BasicArray<Fragment>* graph = nullptr;
    if (!m_start->GetKey(kApp, String(u"Graph"), graph)) {
        Problem(app, String(u"the section [App] has no Graph"));
        return false;
    }
    if (graph->size() != 1) {
        Problem(at(u"Graph"), String(u"Graph must hold exactly one name"));
        return false;
    }
    FragmentStream(*graph).ReadString(m_graphName);
    if (m_graphName.IsEmpty()) {
        Problem(at(u"Graph"), String(u"Graph is empty"));
        return false;
    }
    m_graphPlace = at(u"Graph");
    return true;
}

// Needs m_graphName and m_start, and is called for a title with no problems listed yet, as a known
// problem could only show again as a failed build.
void TitleCheck::TryBuild()
{
    // What the reading above cannot see (a graph's actions that clash, a
    // state that refuses its keys) shows when the graph is built for real;
    // building makes nothing on screen.
    CurrentErrorRoot().Root().TrimTo(0);
    // The errors left by the reading are trimmed by now, so the newest one after the build belongs
    // to the build.
    RefPointer<Messenger> made;
    {
        ErrorScope scope(kErrorLibrary, String());
        made = CreateMessenger(m_graphName, nullptr, m_start);
    }
    // The cast gives null both when nothing was made and when the object is of another class, so
    // either counts as a failure.
    if (!dynamic_cast<ScrappStateGraph*>(made.Get())) {
        // What set the failure off, as the player's one line names it.
        const ErrorTree* cause = OldestCause(CurrentErrorRoot().Newest());
        String why = cause ? cause->Description() : String();
        Problem(m_graphPlace,
            String(u"the Graph ") + TitleQuoted(m_graphName) + u" does not build: "
                + (why.IsEmpty() ? UnmadeMessengerReason(m_graphName, m_start) : why));
    }
}

// Meant to run once for each TitleCheck: nothing here clears the scripts, visited names or
// problems of an earlier run. Warnings alone still give true.
bool TitleCheck::Check(const String& startArgument)
{
    StartScriptLocation location = LocateStartScript(startArgument);
    const Path& path = location.path;
    if (location.outcome == StartScriptLocation::Outcome::DiscUnreadable) {
        m_problems.push_back({ location.native.ToUtf8(), 0, location.problem.ToUtf8() });
        return false;
    }
    if (location.outcome == StartScriptLocation::Outcome::NoStartScript) {
        m_problems.push_back({ location.native.ToUtf8(), 0, "the folder holds no start script (Start.ini)" });
        return false;
    }
    // Takes in NotLocal and NoFolder too, besides a Found path at which there is no file.
    if (location.outcome != StartScriptLocation::Outcome::Found || !path.IsFile()) {
        m_problems.push_back({ location.native.ToUtf8(), 0, "the start script does not exist" });
        return false;
    }
    // The start script's folder is the primary root: "/t/Start.ini" gives "/t". It must be set
    // before CheckApp, which looks at the folders of that group.
    m_primaryRoot = std::make_unique<Path>(path);
    m_primaryRoot->Up();
    m_start = Load(path);
    if (!m_start)
        return false;
    bool app = CheckApp();
    // The viewport is looked at even when CheckApp failed, so that one run lists as much as it
    // can.
    if (!m_start->FindSection(kViewport))
        m_problems.push_back({ Find(m_start)->file.ToUtf8(), 0,
            "the start script has no section [Viewport], which opens the title's screen" });
    else
        Follow(kViewport, { m_start, kViewport, String(), 0 }, Expect::Viewport);
    if (app)
        Follow(m_graphName, m_graphPlace, Expect::StateGraph);
    while (!m_pending.empty()) {
        // Moved out and popped first, because CheckObject may lead to more entries in the queue.
        Pending next = std::move(m_pending.front());
        m_pending.pop_front();
        CheckObject(next);
    }
    // Waits for the queue to run empty, as each script loaded on the way adds its texts to
    // m_texts.
    TitleTextCheck(*this, *this, m_searchEntries, m_localeEntries).Run(m_texts);
    if (app && !HasProblems())
        TryBuild();
    // File by file in the order they were met, and line by line in each.
    std::vector<std::string> files;
    for (const TitleProblem& problem : m_problems)
        if (std::find(files.begin(), files.end(), problem.file) == files.end())
            files.push_back(problem.file);
    auto rank = [&](const TitleProblem& problem) {
        return std::find(files.begin(), files.end(), problem.file) - files.begin();
    };
    std::stable_sort(m_problems.begin(), m_problems.end(), [&](const TitleProblem& a, const TitleProblem& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
    });
    return !HasProblems();
}

} // namespace KOLVO
