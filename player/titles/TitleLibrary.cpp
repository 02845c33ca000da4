/*
 * Keeps the played, added and forgotten titles in memory and turns them into the settings file and
 * back. Load replaces both lists, Note and Forget change only memory, and Save writes both lists
 * out, so a caller loads, changes and then saves. Titles and forgotten locations share one
 * numbering of sections and are told apart by their Source value. Locations are compared as plain
 * text, so they must come in the absolute form that ProbeTitle gives them.
 */
#include "titles/TitleLibrary.h"

#include "storage/Config.h"
#include "storage/Directory.h"
#include "storage/Folders.h"

namespace KOLVO {

namespace {

const String kMakerFolder(u"KOLVO Company");
const String kLocation(u"Location");
const String kName(u"Name");
const String kLanguages(u"Languages");
const String kSource(u"Source");

const char16_t* SourceName(LibraryTitle::Source source)
{
    switch (source) {
    case LibraryTitle::Source::Added:
        return u"added";
    case LibraryTitle::Source::Mounted:
        return u"mounted";
    case LibraryTitle::Source::Played:
        break;
    }
    // Played is the fallback here as it is in Load, which reads a source other than "added" or
    // "forgotten" as played. A title saved as "mounted" would therefore come back as played.
    return u"played";
}

// Whether the path lies below the folder (or disc image).
bool LiesInside(const String& path, const String& folder)
{
    // The length test leaves room for the slash and at least one character after it, and keeps the
    // index in range. "/t/abc/Start.ini" lies inside "/t/abc"; "/t/abcde" does not, since its
    // character at 6 is "d" and not a slash. A folder does not lie inside itself.
    return path.Length() > folder.Length() + 1 && path[folder.Length()] == u'/'
        && path.Substring(0, folder.Length()) == folder;
}

// Whether inner is the title at outer, named by a start script inside its
// folder or image.
bool NamedInside(const LibraryTitle& inner, const LibraryTitle& outer)
{
    // The names must match too, so a different title stored below another one's folder keeps its
    // own row.
    return inner.name == outer.name && LiesInside(inner.location, outer.location);
}

} // namespace

Path TitleLibrary::FilePath(bool create)
{
    RefPointer<Directory> data = GetFolder(kFolderApplicationData);
    if (!data)
        return Path();
    RefPointer<Directory> maker = data->OpenDirectory(kMakerFolder, create);
    // Without create nothing is made on disk: the path is formed below the data folder, and Load
    // finds no file there. With create, an empty path tells Save that the folder could not be had.
    if (!maker)
        return create ? Path() : Path(data.Get(), kMakerFolder + u"/" + kFileName);
    return Path(maker.Get(), String(kFileName));
}

String TitleLibrary::FileName() const
{
    // Put together as text without opening the maker's folder, so a message can name the file even
    // when that folder cannot be made.
    RefPointer<Directory> data = GetFolder(kFolderApplicationData);
    String storage = data ? data->GetName(true) + u"/" + kMakerFolder + u"/" + kFileName : String(kFileName);
    String native = StorageToNativePath(storage);
    return native.IsEmpty() ? storage : native;
}

bool TitleLibrary::Load()
{
    // Cleared before anything can fail, so titles from an earlier Load do not mix with the new
    // ones.
    m_titles.clear();
    m_forgotten.clear();
    if (!GetFolder(kFolderApplicationData)) {
        m_problem = u"there is no application-data folder";
        return false;
    }
    Path path = FilePath(false);
    Config file;
    if (path.IsEmpty() || !path.IsFile() || !file.Load(path, false))
        return true;
    for (const Config::Section& section : file.Sections()) {
        String location, source;
        // A section without a location can be neither matched nor played, so it is passed over.
        if (!file.GetValue(section.name, kLocation, location) || location.IsEmpty())
            continue;
        file.GetValue(section.name, kSource, source);
        if (source == String(u"forgotten")) {
            m_forgotten.push_back(location);
            continue;
        }
        LibraryTitle title;
        title.location = location;
        file.GetValue(section.name, kName, title.name);
        file.GetValue(section.name, kLanguages, title.languages);
        title.source = source == String(u"added") ? LibraryTitle::Source::Added : LibraryTitle::Source::Played;
        m_titles.push_back(title);
    }
    return true;
}

bool TitleLibrary::Save()
{
    Path path = FilePath(true);
    if (path.IsEmpty()) {
        m_problem = String(u"the folder of ") + FileName() + u" cannot be made";
        return false;
    }
    Config file;
    uint32_t number = 0;
    // The count runs on from the titles into the forgotten locations: two titles and one forgotten
    // location give "Title 1" to "Title 3". The numbers only keep the section names apart; Load
    // does not interpret them.
    auto section = [&]() {
        String name(u"Title ");
        name.AppendUInt64(++number);
        return name;
    };
    for (const LibraryTitle& title : m_titles) {
        String name = section();
        file.SetValue(name, kLocation, title.location);
        file.SetValue(name, kName, title.name);
        file.SetValue(name, kLanguages, title.languages);
        file.SetValue(name, kSource, SourceName(title.source));
    }
    for (const String& location : m_forgotten) {
        String name = section();
        file.SetValue(name, kLocation, location);
        file.SetValue(name, kSource, String(u"forgotten"));
    }
    if (!file.Save(path, false)) {
        m_problem = file.Problem();
        return false;
    }
    return true;
}

void TitleLibrary::Note(const LibraryTitle& title)
{
    std::erase(m_forgotten, title.location);
    for (LibraryTitle& known : m_titles) {
        // A title named by its folder (or disc) and by a start script in
        // it, as its launcher starts it, keeps one row under the folder.
        bool inKnown = NamedInside(title, known);
        bool knownIn = NamedInside(known, title);
        if (known.location != title.location && !inKnown && !knownIn)
            continue;
        // Worked out before known may be overwritten, so that Added survives from either side.
        bool added = known.source == LibraryTitle::Source::Added || title.source == LibraryTitle::Source::Added;
        // A script inside the known folder leaves that row's location as it is. In the other cases
        // the new title replaces the row: noting "/t/abc" when "/t/abc/Start.ini" is known leaves
        // one row at "/t/abc".
        if (!inKnown)
            known = title;
        if (added)
            known.source = LibraryTitle::Source::Added;
        return;
    }
    m_titles.push_back(title);
}

bool TitleLibrary::Forget(const String& location, bool mounted)
{
    size_t before = m_titles.size();
    std::erase_if(m_titles, [&](const LibraryTitle& title) { return title.location == location; });
    bool forgot = m_titles.size() != before;
    // A disc listed only because it is mounted has no entry in m_titles, so nothing was erased for
    // it. Adding it to the forgotten list is what makes the result true and leads the caller to
    // save.
    if (mounted && !IsForgotten(location)) {
        m_forgotten.push_back(location);
        forgot = true;
    }
    return forgot;
}

bool TitleLibrary::Knows(const LibraryTitle& title) const
{
    // Tests the same three relations as Note, so a title accepted here is one that Note would
    // merge into a row instead of appending.
    for (const LibraryTitle& known : m_titles)
        if (known.location == title.location || NamedInside(title, known) || NamedInside(known, title))
            return true;
    return false;
}

bool TitleLibrary::IsForgotten(const String& location) const
{
    for (const String& forgotten : m_forgotten)
        if (forgotten == location)
            return true;
    return false;
}

} // namespace KOLVO
