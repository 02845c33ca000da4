#pragma once

#include "storage/DirectoryElement.h"

#include <cstddef>
#include <memory>
#include <string>

namespace KOLVO {

// A file being written below a ConfinedFolder. It is a new file, so nothing
// that held the name before (a hard link among them) is written through; it
// takes the name when finished, and goes away unnamed when dropped before.
// Owned by its writer (a unique_ptr).
class ConfinedFile {
public:
    virtual ~ConfinedFile() = default;
    virtual bool Write(const void* bytes, size_t count, std::string& problem) = 0;
    // Gives the file its times (zeros stay unset) and, when readOnly, takes
    // the write permission away; then puts it in its place, replacing an
    // earlier file of that name.
    virtual bool Finish(const DirectoryElement::Times& times, bool readOnly, std::string& problem) = 0;
};

// A native folder that is written only below itself: every entry is reached
// from its own folder, one name at a time, and no symbolic link is
// followed. A name whose place holds a link, or something other than what
// is asked for, is refused, and the problem says which. Names are matched
// ignoring A-Z case, as the storage tree matches them, through a listing
// kept as entries are made. Owned by its user (a unique_ptr); holds the
// folder open.
class ConfinedFolder {
public:
    virtual ~ConfinedFolder() = default;

    // The top folder, made with any missing parents when create is set. The
    // path is the user's and is followed as given.
    static std::unique_ptr<ConfinedFolder> Open(const std::string& nativePath, bool create, std::string& problem);

    // The folder name below this one, made when missing.
    virtual std::unique_ptr<ConfinedFolder> Folder(const std::string& name, std::string& problem) = 0;
    // A new file to be named name below this one.
    virtual std::unique_ptr<ConfinedFile> NewFile(const std::string& name, std::string& problem) = 0;
};

} // namespace KOLVO
