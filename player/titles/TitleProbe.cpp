/*
 * Decides whether a path names a title and reads what the library shows of it. ProbeTitle makes
 * the path absolute, takes it as the start script or searches the folder or disc image for one,
 * loads the script and reads its name, then its languages. A step that fails returns at once with
 * a message for the user, so the title is complete only when the result is true.
 */
#include "titles/TitleProbe.h"

#include "app/DiscStartScript.h"
#include "core/ErrorReporting.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "storage/Descriptor.h"
#include "storage/DiscImageName.h"
#include "storage/Folders.h"

#include <set>

namespace KOLVO {

namespace {

const String kApp(u"App");

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

// The codes of the folders below folder that hold both tables a
// launcher's language needs, or with launcher false every subfolder.
void LanguageFolders(const Path& folder, bool launcher, std::set<String>& codes)
{
    RefPointer<Directory> directory = folder.OpenDirectory(false);
    if (!directory)
        return;
    BasicSet<Descriptor> entries;
    directory->Enumerate(u"*", entries);
    for (const Descriptor& entry : entries) {
        if (!entry.IsDirectory())
            continue;
        if (launcher) {
            // A launcher's language counts only when both of its tables are there; a folder with
            // just one of them is passed over.
            RefPointer<Directory> language = directory->ChildDirectory(entry.name);
            if (!language || !language->IsChildFile(u"App.loc") || !language->IsChildFile(u"Launcher.loc"))
                continue;
        }
        // Upper case and the set together make "da" and "DA" one code.
        codes.insert(entry.name.ToUpperAscii());
    }
}

// The languages a title offers: its launcher's, else the folders below its
// first "Locale" folder of the start script's own folder.
String Languages(const Path& root, Script& script, const Path& startFolder)
{
    std::set<String> codes;
    Path launcher = root;
    if (launcher.Navigate(u"Launcher"))
        LanguageFolders(launcher, true, codes);
    BasicArray<Fragment>* locale = nullptr;
    // A launcher folder without a complete language adds no codes, so the script's Locale is tried
    // just as it is without a launcher.
    if (codes.empty() && script.GetKey(kApp, String(u"Locale"), locale) && locale && !locale->empty()) {
        // Only the first entry counts. Its own text names the folder, and its first child must be
        // "Primary", in upper or lower case; otherwise the title lists no languages.
        const Fragment& entry = locale->front();
        String group = entry.HasChildren() ? entry.Children().front().TextString() : String();
        Path folder = startFolder;
        if (group.EqualsNoCase(u"Primary") && !entry.TextString().IsEmpty() && folder.Navigate(entry.TextString()))
            LanguageFolders(folder, false, codes);
    }
    String text;
    for (const String& code : codes) {
        if (!text.IsEmpty())
            text.Append(u' ');
        text += code;
    }
    return text;
}

} // namespace

String AbsoluteLocation(const String& path)
{
    String native = ProgramRelativePath(path);
    // Locations are compared as text, so trailing slashes must go: "/t/abc//" becomes "/t/abc".
    // The length test keeps "/" itself from becoming empty.
    while (native.Length() > 1 && native[native.Length() - 1] == u'/')
        native = native.Substring(0, native.Length() - 1);
    return native;
}

bool ProbeTitle(const String& location, LibraryTitle& title, String& problem, String* launcherFolder)
{
    title.location = AbsoluteLocation(location);
    String storage = NativeToStoragePath(title.location);
    Path path;
    if (storage.IsEmpty() || !path.Navigate(storage) || !path.Exists()) {
        problem = Quoted(title.location) + u" does not exist";
        return false;
    }
    Path start;
    Path root;
    // A disc image is a file too, but it is opened as a folder in the other branch. For a plain
    // start script, root is the folder it lies in, and the launcher is looked for there.
    if (path.IsFile() && !IsDiscImageName(path.Text())) {
        start = path;
        root = path;
        root.Up();
    } else {
        // Remembered so that only an error raised by this opening is shown; an older one would
        // describe something else.
        const ErrorTree* before = CurrentErrorRoot().Newest();
        RefPointer<Directory> folder = path.OpenDirectory(false);
        if (!folder) {
            const ErrorTree* error = CurrentErrorRoot().Newest();
            problem = error && error != before ? error->Description() : Quoted(title.location) + u" cannot be opened";
            return false;
        }
        if (!FindDiscStartScript(*folder, start)) {
            problem = Quoted(title.location) + u" holds no title (no start script Start.ini)";
            return false;
        }
        // The launcher is looked for below the opened folder, while Languages also gets the start
        // script's own folder, which its Locale entry is resolved against.
        root = Path(folder.Get());
    }
    Script script;
    if (!script.Load(start, true)) {
        problem = String(u"The start script of ") + Quoted(title.location) + u" does not parse";
        return false;
    }
    // Emptied first, so that a name already in the caller's title cannot stand in for a missing
    // ProductName.
    title.name = String();
    ReadKey(script, kApp, String(u"ProductName"), title.name);
    if (title.name.IsEmpty()) {
        problem = String(u"The start script of ") + Quoted(title.location) + u" has no ProductName";
        return false;
    }
    Path startFolder = start;
    startFolder.Up();
    title.languages = Languages(root, script, startFolder);
    // Callers that do not start the title leave the pointer out. On success it is written either
    // way, so an empty text means no launcher. Navigating a copy keeps root as the folder to hand
    // back.
    if (launcherFolder) {
        Path settings = root;
        *launcherFolder = settings.Navigate(u"Launcher/Launcher.ini") && settings.IsFile()
            ? StorageToNativePath(root.FullText(true))
            : String();
    }
    return true;
}

} // namespace KOLVO
