/*
 * Finds a content file by name across four groups of folders, in group order and then in list
 * order. Find first tries the paths its folders remember from earlier hits, then walks the
 * folders: Resolve locates an unresolved one below its group's root, which the root source
 * supplies on demand, and Probe looks for the name in it. A folder that is not there below an
 * available root is dropped and noted in m_missing. Find, AddPath, RemovePath and SetRootSource
 * take the object's lock; FindGroup and the static helpers do not.
 */
#include "app/DefaultSearchPath.h"

#include "core/Trace.h"
#include "script/Fragment.h"
#include "storage/Directory.h"
#include "storage/Folders.h"

namespace KOLVO {

namespace {

// A title's "\" is a separator as much as "/" is; both are split before
// the names are normalised, so neither can smuggle a ".." past the check.
BasicArray<String> NormalizedNames(const String& text)
{
    String slashed = text;
    for (uint32_t i = 0; i < slashed.Length(); ++i) {
        if (slashed[i] == u'\\')
            slashed.MutableText()[i] = u'/';
    }
    BasicArray<String> names = Directory::SplitPath(slashed);
    Directory::Normalize(names);
    return names;
}

// Counts the ".." names a list starts with, which are the steps it climbs above its starting
// folder: "..", "..", "data" gives 2, and "data", "x" gives 0.
uint32_t LeadingParents(const BasicArray<String>& names)
{
    uint32_t count = 0;
    while (count < names.size() && names[count] == String(u".."))
        ++count;
    return count;
}

// A remembered file may have gone since it was found, so its directory is asked again. A path
// without a base counts as gone.
bool StillThere(const Path& path)
{
    return path.Base() && path.Base()->IsChildFile(path.Text());
}

// "File "Menu.bmp" from "data" of Primary: /titles/Demo/data/Menu.bmp".
bool TraceFound(const String& name, const String& group, const String& folder, const Path& result)
{
    if (Tracing()) {
        String storage = result.FullText(true);
        String native = StorageToNativePath(storage);
        Trace(String(u"File \"") + name + u"\" from "
            + (folder.IsEmpty() ? String(u"the root") : String(u"\"") + folder + u"\"") + u" of " + group + u": "
            + (native.IsEmpty() ? storage : native));
    }
    return true;
}

} // namespace

RefPointer<Directory> DefaultSearchPath::OpenFolder(Directory& root, const String& text)
{
    BasicArray<String> names = NormalizedNames(text);
    // A text that leaves no names stands for the root itself; this is how an entry with an empty
    // folder text resolves.
    return names.empty() ? RefPointer<Directory>(&root) : root.OpenDirectory(names, false);
}

String DefaultSearchPath::FolderText(Directory& root, const String& text)
{
    // The root's own path goes in front before the dots are resolved, so that a ".." can cancel a
    // folder of it: "../Shared" below "titles/Demo" becomes "titles/Shared".
    BasicArray<String> names = NormalizedNames(Path(&root).FullText(true) + u"/" + text);
    String joined;
    for (const String& name : names)
        joined += joined.IsEmpty() ? name : String(u"/") + name;
    return joined;
}

String MissingFolderLine(const String& text, const String& key, const String& where)
{
    // When no native path can be made from the storage text, the message shows the storage text as
    // it stands.
    String native = StorageToNativePath(where);
    return String(u"the folder \"") + text + u"\" of " + key + u" is not there (looked for as "
        + (native.IsEmpty() ? where : native) + u")";
}

const char16_t* const DefaultSearchPath::kGroupNames[4] = { u"Primary", u"User", u"Shared", u"Secondary" };

DefaultSearchPath::DefaultSearchPath(RootSource* roots)
    : m_roots(roots)
{
    // The groups must exist before the two AddPath calls below, which look them up by name and
    // would add nothing otherwise.
    for (const char16_t* name : kGroupNames) {
        m_groups.emplace_back();
        m_groups.back().name = String(name);
    }
    // Folders added later go in front of these two, so a group's root is searched after them.
    AddPath(Fragment(String(u"(Primary)")));
    AddPath(Fragment(String(u"(Secondary)")));
}

String DefaultSearchPath::Name()
{
    return String();
}

void DefaultSearchPath::SetRootSource(RootSource* roots)
{
    ObjectLock guard(*this);
    // Folders already resolved keep their directories; the new source is asked only for those
    // still unresolved.
    m_roots = roots;
}

const DefaultSearchPath::SearchOrderRecord* DefaultSearchPath::FindGroup(const String& name) const
{
    for (const SearchOrderRecord& group : m_groups)
        if (group.name.EqualsNoCase(name))
            return &group;
    return nullptr;
}

DefaultSearchPath::SearchOrderRecord* DefaultSearchPath::Group(const Fragment& entry)
{
    if (entry.Children().empty())
        return nullptr;
    return const_cast<SearchOrderRecord*>(FindGroup(entry.Children().front().TextString()));
}

bool DefaultSearchPath::AddPath(const Fragment& entry)
{
    ObjectLock guard(*this);
    SearchOrderRecord* group = Group(entry);
    if (!group)
        return false;
    String text = entry.TextString();
    // Texts are compared as written apart from case: "data" and "DATA" are the same folder, while
    // "data" and "data/" count as two.
    for (const SearchPathRecord& folder : group->folders)
        if (folder.text.EqualsNoCase(text))
            return false;
    // The front is searched first, so the folder added last wins: adding "a" and then "b" gives
    // the order "b", "a".
    group->folders.emplace_front();
    group->folders.front().text = text;
    return true;
}

bool DefaultSearchPath::RemovePath(const Fragment& entry)
{
    ObjectLock guard(*this);
    SearchOrderRecord* group = Group(entry);
    if (!group)
        return false;
    String text = entry.TextString();
    for (auto folder = group->folders.begin(); folder != group->folders.end(); ++folder) {
        if (folder->text.EqualsNoCase(text)) {
            // The files remembered for this folder go with its record, so Find cannot return them
            // from the cache any more.
            group->folders.erase(folder);
            return true;
        }
    }
    return false;
}

bool DefaultSearchPath::Resolve(SearchPathRecord& record, Directory& root)
{
    BasicArray<String> names = NormalizedNames(record.text);
    RefPointer<Directory> directory = OpenFolder(root, record.text);
    if (!directory)
        return false;
    // The record is filled in only once the folder is found. "data/en" gets depth 2, so its file
    // names may climb two folders; "../Shared" gets depth 0, so they may not climb at all.
    record.directory = directory;
    record.folder = Path(directory.Get());
    // A folder the script names beside its root (titles installed next to
    // shared data) is a root of the title: names stay inside it.
    record.depth = LeadingParents(names) > 0 ? 0 : uint32_t(names.size());
    record.resolved = true;
    return true;
}

bool DefaultSearchPath::Probe(SearchPathRecord& record, const String& name, Path& result)
{
    // In a folder of depth 1, "../x.bmp" passes with one leading parent among two names,
    // "../../x.bmp" climbs too far, and ".." alone is refused because it names no file.
    BasicArray<String> names = NormalizedNames(name);
    result = Path(record.directory.Get(), name);
    // Names may move between the folders of the group's root, never above it.
    if (names.empty() || LeadingParents(names) >= names.size() || LeadingParents(names) > record.depth)
        return false;
    String last = names.back();
    names.pop_back();
    RefPointer<Directory> directory = names.empty() ? record.directory : record.directory->OpenDirectory(names, false);
    if (!directory)
        return false;
    // The path is based on the directory that holds the file rather than on the record's folder,
    // so StillThere can check it later by its last name alone.
    result = Path(directory.Get(), last);
    return directory->IsChildFile(last);
}

Fragment DefaultSearchPath::LanguageFolder(const Fragment& entry, const String& language)
{
    Fragment folder = entry;
    // With the language "de", the folder "Text" becomes "Text/de" and keeps its quoting.
    if (!folder.IsEmpty() && !language.IsEmpty())
        folder.SetText(SubString(folder.TextString() + u"/" + language), folder.IsQuoted());
    return folder;
}

bool DefaultSearchPath::Find(const String& name, Path& result)
{
    ObjectLock guard(*this);
    // Remembered hits come before any probing, so a name keeps the path it was found at while that
    // file and its folder's entry remain, even if a folder added since also holds the name.
    for (SearchOrderRecord& group : m_groups) {
        for (SearchPathRecord& folder : group.folders) {
            auto cached = folder.foundFiles.find(name);
            if (cached == folder.foundFiles.end())
                continue;
            result = cached->second;
            // The trace told where it came from when it was looked for.
            if (StillThere(result))
                return true;
            // Forgetting the lost file lets the second pass look for the name afresh in all
            // folders.
            folder.foundFiles.erase(cached);
        }
    }
    for (SearchOrderRecord& group : m_groups) {
        // The root is asked for once per lookup that reaches an unresolved
        // folder of the group; for the disc that examines the drives.
        bool rootAsked = false;
        RefPointer<Directory> root;
        for (auto folder = group.folders.begin(); folder != group.folders.end();) {
            if (!folder->resolved) {
                if (!rootAsked) {
                    rootAsked = true;
                    Path* rootPath = m_roots ? m_roots->GetGroupRoot(group.name) : nullptr;
                    if (rootPath)
                        root = rootPath->OpenDirectory(false);
                }
                // Without a root the folder stays listed and unresolved, so a later lookup can ask
                // again. It does not count as missing.
                if (!root) {
                    ++folder;
                    continue;
                }
                if (!Resolve(*folder, *root)) {
                    // The note is taken before the erase because it reads the record. The folder
                    // is dropped for good, and later lookups do not try it again.
                    m_missing.push_back({ group.name, folder->text, FolderText(*root, folder->text) });
                    folder = group.folders.erase(folder);
                    continue;
                }
            }
            if (Probe(*folder, name, result)) {
                // Only hits are remembered; a name that was not found is probed for again at the
                // next lookup.
                folder->foundFiles[name] = result;
                return TraceFound(name, group.name, folder->text, result);
            }
            ++folder;
        }
    }
    if (Tracing())
        Trace(String(u"File \"") + name + u"\" is in no folder of the search path");
    // After a miss, result may still hold the last path tried, so callers must go by the return
    // value.
    return false;
}

} // namespace KOLVO
