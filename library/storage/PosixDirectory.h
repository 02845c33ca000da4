#pragma once

#include "storage/Directory.h"

#include <string>
#include <vector>

namespace KOLVO {

// A native folder. Titles were made on a file system that ignores letter
// case, so a name is looked up exactly first and then, ignoring A-Z case,
// in the folder's listing, which is kept for the whole process (see
// PosixListingCache) and read again only when the folder has changed. A "\"
// inside a name separates folders, as it did for the original. Owned by
// reference count like every directory.
class PosixDirectory : public Directory {
public:
    // nativePath is absolute, UTF-8, without a trailing "/" ("/" itself for
    // the top).
    PosixDirectory(const String& name, Directory* parent, const std::string& nativePath);

    const std::string& NativePath() const { return m_native; }

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    RefPointer<Directory> CreateChild(const String& name) override;
    bool MakeDirectory(const String& name) override;
    RefPointer<File> OpenChildFile(const String& name, uint8_t mode, bool create) override;
    // Replaced whole through a temporary, as every settings file is saved.
    bool ReplaceChildFile(const String& name, const void* bytes, uint64_t count, String& reason) override;
    bool Remove(const String& name, bool force) override;
    // Within the native file system a move is one rename.
    bool Move(const String& name, Directory& target, const String& targetName, bool overwrite) override;
    bool GetChildAttributes(const String& name, uint8_t& flags) override;
    bool SetChildAttributes(const String& name, uint8_t flags) override;
    bool GetChildTimes(const String& name, Times& times) override;
    bool SetChildTimes(const String& name, const Times& times) override;
    bool IsEmpty() override;
    bool IsDirectory(const BasicArray<String>& names) override;
    bool IsChildFile(const String& name) override;
    bool Exists(const String& name) override;
    void Enumerate(const String& pattern, BasicSet<Descriptor>& entries) override;

    // The native path of a child: the existing entry whose name matches
    // (exactly, else ignoring A-Z case), or the name as given when none does.
    // "\" and "/" inside the name separate folders.
    std::string ChildPath(const String& name);

private:
    // The entry of this folder that matches name, or the name itself.
    std::string MatchEntry(const std::string& name);

    std::string m_native;
};

// The native path of an entry name below folder, matched as above (also for
// folders that have no directory object).
std::string MatchNativeEntry(const std::string& folder, const std::string& name);

} // namespace KOLVO
