#pragma once

#include "app/SearchPathA.h"
#include "core/Containers.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/Path.h"

#include <cstdint>

namespace KOLVO {

class Directory;
class Fragment;

// The content search path: four named groups of content folders ("Primary",
// "User", "Shared", "Secondary"), searched in that order, each folder
// relative to its group's root and remembering the names found in it.
// Owned by the scripted application, whose roots it borrows through the
// root source; it holds references to the folders it has located.
class DefaultSearchPath : public SearchPathA {
public:
    // Supplies the root folder of a group by the group's name; null while
    // the group has none (the disc is in no drive).
    class RootSource {
    public:
        virtual ~RootSource() = default;
        virtual Path* GetGroupRoot(const String& group) = 0;
    };

    struct FoundFileLess {
        bool operator()(const String& a, const String& b) const { return a.CompareNoCase(b) < 0; }
    };

    struct SearchPathRecord {
        // Relative to the group's root, as written; empty for the root.
        String text;
        bool resolved { false };
        // The located folder, valid once resolved; the directory is held
        // so that lookups do not walk to it again.
        Path folder;
        RefPointer<Directory> directory;
        BasicMap<String, Path, FoundFileLess> foundFiles;
        // How many folders below the root it lies: file names may climb
        // back that far and no further. A folder beside or above the root
        // is a root of its own (0).
        uint32_t depth { 0 };
    };

    // A folder dropped because it is not there below its group's root.
    struct MissingFolder {
        String group;
        String text;
        // The storage text of where it was looked for.
        String where;
    };

    struct SearchOrderRecord {
        String name;
        BasicList<SearchPathRecord> folders;
    };

    // Adds the roots of "Primary" and "Secondary" as their first folders.
    explicit DefaultSearchPath(RootSource* roots = nullptr);

    // The empty name: the content search path.
    String Name() override;
    bool Find(const String& name, Path& result) override;
    // The entry's text is the folder, its first child the group; the
    // folder goes to the front of its group. False without a child, for an
    // unknown group, or for a folder the group already holds.
    virtual bool AddPath(const Fragment& entry);
    // A "Locale" entry as it is added for the language: its folder with the
    // language's folder below it; the entry itself without a language.
    static Fragment LanguageFolder(const Fragment& entry, const String& language);
    virtual bool RemovePath(const Fragment& entry);

    void SetRootSource(RootSource* roots);
    const BasicList<SearchOrderRecord>& Groups() const { return m_groups; }
    // The group of that name (A-Z case ignored), or null.
    const SearchOrderRecord* FindGroup(const String& name) const;

    // The folders dropped so far because they are not there, oldest first.
    const BasicArray<MissingFolder>& MissingFolders() const { return m_missing; }

    // The folder a text names below a group's root, located as lookups
    // locate it; null when it is not there.
    static RefPointer<Directory> OpenFolder(Directory& root, const String& text);
    // Where that folder is looked for: a storage text with its dots resolved.
    static String FolderText(Directory& root, const String& text);

    // The group names, in search order.
    static const char16_t* const kGroupNames[4];

private:
    SearchOrderRecord* Group(const Fragment& entry);
    // Locates an unresolved folder; false when it must be dropped.
    bool Resolve(SearchPathRecord& record, Directory& root);
    // Whether the folder holds the name as a file; sets result either way.
    bool Probe(SearchPathRecord& record, const String& name, Path& result);

    BasicList<SearchOrderRecord> m_groups;
    BasicArray<MissingFolder> m_missing;
    RootSource* m_roots;
};

// The line that names a missing folder of the start script's key
// ("SearchPath" or "Locale") and where it was looked for.
String MissingFolderLine(const String& text, const String& key, const String& where);

} // namespace KOLVO
