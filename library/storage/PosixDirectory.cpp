/*
 * Presents a folder of the host's file system as a storage directory. An entry name is split at
 * both kinds of slash, resolved so that it cannot climb above the folder, and matched level by
 * level, first exactly and then ignoring case, which gives the native path the system calls work
 * on. A refused name becomes the empty path. Methods that make, replace, remove or rename entries
 * also drop cached listings, because a later match that ignores case would otherwise work from old
 * names.
 */
#include "storage/PosixDirectory.h"

#include "storage/MatchPattern.h"
#include "storage/PosixFile.h"
#include "storage/PosixListingCache.h"
#include "storage/PosixSaveFile.h"
#include "storage/StorageLock.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KOLVO {

namespace {

std::string Join(const std::string& folder, const std::string& name)
{
    // The root already ends in a slash; without this case "/" and "a" would give "//a".
    if (folder == "/")
        return "/" + name;
    return folder + "/" + name;
}

// The folder a native path lies in.
std::string Parent(const std::string& path)
{
    // "/a/b" gives "/a". For "/a" the slash is at 0 and the cut would leave an empty text, so the
    // root is returned by name.
    size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool EntryExists(const std::string& path)
{
    // lstat looks at the entry itself, so a link whose target is gone still counts as holding the
    // name.
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    return NativeFolderNames(folder);
}

// The names of a title's entry text: "\" separated folders as "/" did.
std::vector<std::string> SplitNative(const String& name, bool& valid)
{
    valid = true;
    std::string text = name.ToUtf8();
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        // Empty parts are dropped, so leading, doubled and trailing separators have no effect:
        // "\a//b/" gives "a" and "b".
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(std::move(part));
            // A moved-from string has no defined content, so it is cleared before the next part is
            // gathered.
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    // "." and ".." inside a name resolve within it and never climb above the
    // folder, so a title's name cannot reach outside its content roots.
    std::vector<std::string> normal;
    for (std::string& name : parts) {
        if (name == ".")
            continue;
        // "a/../b" resolves to "b". In "a/../../b" the second ".." finds nothing left to take
        // back, and the whole name is refused.
        if (name == "..") {
            if (normal.empty()) {
                valid = false;
                return {};
            }
            normal.pop_back();
            continue;
        }
        normal.push_back(std::move(name));
    }
    return normal;
}

bool HasSeparator(const String& name)
{
    return name.Find(u'\\') != String::npos || name.Find(u'/') != String::npos;
}

bool IsFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as a folder here, unlike in RemoveNative,
    // which uses lstat.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegular(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool MakeWritable(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    // chmod would follow a link and change its target, and removing a link does not depend on the
    // link's own mode, so links are left as they are.
    if (S_ISLNK(info.st_mode) || (info.st_mode & S_IWUSR))
        return true;
    return ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool OwnerWritable(const struct stat& info)
{
    return S_ISLNK(info.st_mode) || (info.st_mode & S_IWUSR);
}

} // namespace

std::string MatchNativeEntry(const std::string& folder, const std::string& name)
{
    std::string exact = Join(folder, name);
    // An exact match wins over one that differs in case. When neither exists the exact spelling is
    // returned, so the result also serves as the path of an entry about to be made and does not
    // prove that anything is there.
    if (name == "." || name == ".." || EntryExists(exact))
        return exact;
    std::string found = FindCaseless(folder, name);
    return found.empty() ? exact : Join(folder, found);
}

PosixDirectory::PosixDirectory(const String& name, Directory* parent, const std::string& nativePath)
    : Directory(name, parent)
    , m_native(nativePath)
{
}

std::string PosixDirectory::MatchEntry(const std::string& name)
{
    return MatchNativeEntry(m_native, name);
}

std::string PosixDirectory::ChildPath(const String& name)
{
    bool valid;
    std::vector<std::string> parts = SplitNative(name, valid);
    // No system call finds the empty path, so a refused name is never found.
    if (!valid)
        return std::string();
    // A name such as "." or "a/.." resolves to this folder itself. Callers that must act on an
    // entry inside it therefore compare the result with m_native.
    if (parts.empty())
        return m_native;
    std::string path = MatchEntry(parts[0]);
    // Each part is looked up in the folder matched before it, so the levels can differ in case
    // independently: "Data/Start.ini" can end at "data/START.INI".
    for (size_t i = 1; i < parts.size(); ++i)
        path = MatchNativeEntry(path, parts[i]);
    return path;
}

void PosixDirectory::GetAttributes(uint8_t& flags)
{
    // If the attributes cannot be read, the folder is still reported as a readable directory; bits
    // outside kAttributeMask keep the caller's values.
    if (!NativeAttributes(m_native, flags))
        flags = uint8_t((flags & ~kAttributeMask) | kAttributeDirectory | kAttributeReadable);
}

void PosixDirectory::GetTimes(Times& times)
{
    NativeTimes(m_native, times);
}

RefPointer<Directory> PosixDirectory::CreateChild(const String& name)
{
    StorageLockGuard guard;
    if (HasSeparator(name)) {
        bool valid;
        std::vector<std::string> parts = SplitNative(name, valid);
        if (!valid)
            return nullptr;
        // Walking one part at a time gives each level its own directory object, with the one
        // before it as parent, rather than one object that skips levels.
        RefPointer<Directory> folder(this);
        for (const std::string& part : parts) {
            folder = folder->ChildDirectory(String::FromUtf8(part));
            if (!folder)
                return nullptr;
        }
        return folder;
    }
    std::string path = ChildPath(name);
    // Without the second test a name like "." would make this folder a child of itself.
    if (path.empty() || path == m_native)
        return nullptr;
    // The object takes its name from the matched path, so it carries the spelling on disk and not
    // the caller's.
    return RefPointer<Directory>(new PosixDirectory(String::FromUtf8(BaseName(path)), this, path));
}

bool PosixDirectory::MakeDirectory(const String& name)
{
    StorageLockGuard guard;
    std::string path = ChildPath(name);
    if (::mkdir(path.c_str(), 0777) != 0)
        return false;
    ForgetListing(m_native);
    return true;
}

RefPointer<File> PosixDirectory::OpenChildFile(const String& name, uint8_t mode, bool create)
{
    StorageLockGuard guard;
    std::string path = ChildPath(name);
    // POSIX open succeeds on a folder when only reading is asked for, so folders are turned away
    // first.
    if (IsFolder(path))
        return nullptr;
    RefPointer<PosixFile> file = PosixFile::Open(String::FromUtf8(BaseName(path)), this, path, mode, create);
    if (file && create)
        ForgetListing(m_native);
    return RefPointer<File>(file.Get());
}

bool PosixDirectory::ReplaceChildFile(const String& name, const void* bytes, uint64_t count, String& reason)
{
    StorageLockGuard guard;
    std::string path = ChildPath(name);
    // The last test matters where size_t has 32 bits: a count of 0x100000001 would shrink to 1 and
    // only one byte would be saved.
    if (path.empty() || path == m_native || size_t(count) != count) {
        reason = u"is not a file name";
        return false;
    }
    std::string why;
    bool saved = PosixReplaceFile(path, bytes, size_t(count), why);
    // The listing dropped is that of the folder the file lies in, which is not m_native when the
    // name contains separators. It is dropped after a failed save too.
    ForgetListing(Parent(path));
    if (!saved)
        reason = String::FromUtf8(why);
    return saved;
}

namespace {

// Removes an entry with all that lies below it: the other entries of a folder first, then its
// subfolders by recursion, and the emptied folder last, since rmdir takes only an empty one.
// Nothing is rolled back, so a failure part way leaves the entries already removed gone.
bool RemoveNative(const std::string& path, bool force)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    // Read-only entries are refused unless forced, as the original's
    // deletions were.
    if (!OwnerWritable(info) && !force)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        if (force && !MakeWritable(path))
            return false;
        return ::unlink(path.c_str()) == 0;
    }
    std::vector<std::string> folders;
    for (const std::string& entry : ListFolder(path)) {
        std::string child = Join(path, entry);
        struct stat childInfo;
        if (::lstat(child.c_str(), &childInfo) != 0)
            return false;
        // childInfo comes from lstat, so a link to a folder is unlinked like a file and the folder
        // it points to is not entered.
        if (S_ISDIR(childInfo.st_mode)) {
            folders.push_back(child);
            continue;
        }
        if (!OwnerWritable(childInfo)) {
            if (!force || !MakeWritable(child))
                return false;
        }
        if (::unlink(child.c_str()) != 0)
            return false;
    }
    for (const std::string& folder : folders)
        if (!RemoveNative(folder, force))
            return false;
    if (force && !MakeWritable(path))
        return false;
    return ::rmdir(path.c_str()) == 0;
}

} // namespace

bool PosixDirectory::Remove(const String& name, bool force)
{
    StorageLockGuard guard;
    std::string path = ChildPath(name);
    // A name that resolves to this folder must not remove the folder itself.
    if (path.empty() || path == m_native)
        return false;
    bool removed = RemoveNative(path, force);
    // Both listings are dropped even after a failure, because part of the contents may be gone by
    // then.
    ForgetListing(Parent(path));
    ForgetListing(path);
    return removed;
}

bool PosixDirectory::Move(const String& name, Directory& target, const String& targetName, bool overwrite)
{
    StorageLockGuard guard;
    // A rename needs a native path at both ends; a target of another kind is left to the general
    // move of the base class.
    auto* native = dynamic_cast<PosixDirectory*>(&target);
    if (!native)
        return Directory::Move(name, target, targetName, overwrite);
    std::string from = ChildPath(name);
    std::string to = native->ChildPath(targetName);
    if (from.empty() || to.empty() || !EntryExists(from) || from == m_native || to == native->m_native)
        return false;
    // The target name was matched ignoring case too, so an entry that differs only in case counts
    // as existing and needs overwrite.
    if (EntryExists(to) && !overwrite)
        return false;
    if (::rename(from.c_str(), to.c_str()) == 0) {
        ForgetListing(m_native);
        ForgetListing(native->m_native);
        return true;
    }
    // Another file system, or a folder onto a folder: copy, then remove.
    return Directory::Move(name, target, targetName, overwrite);
}

bool PosixDirectory::GetChildAttributes(const String& name, uint8_t& flags)
{
    return NativeAttributes(ChildPath(name), flags);
}

bool PosixDirectory::SetChildAttributes(const String& name, uint8_t flags)
{
    std::string path = ChildPath(name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // The mask drops the file type and keeps the permission bits. Making an entry writable adds
    // only the owner's bit, while making it read-only clears all three: 0664 becomes 0444, and
    // going back gives 0644, not 0664.
    mode_t mode = info.st_mode & 07777;
    // Only the write permission maps; hidden is a matter of the name here.
    mode_t wanted = (flags & kAttributeWritable) ? (mode | S_IWUSR) : (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    // Only an entry's owner or a privileged process may call chmod, so skipping a change that is
    // not needed lets the call succeed on other users' entries.
    if (wanted == mode)
        return true;
    return ::chmod(path.c_str(), wanted) == 0;
}

bool PosixDirectory::GetChildTimes(const String& name, Times& times)
{
    // Times that cannot be read are reported as default values with a true result, so the result
    // does not tell whether the entry exists.
    if (!NativeTimes(ChildPath(name), times))
        times = Times();
    return true;
}

bool PosixDirectory::SetChildTimes(const String& name, const Times& times)
{
    std::string path = ChildPath(name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // A folder's times are left unchanged and the call still counts as done.
    if (S_ISDIR(info.st_mode))
        return true;
    struct timespec stamps[2];
    // utimensat expects the access time first and the modification time second. A zero value
    // becomes UTIME_OMIT, which keeps the stamp the file already has.
    const uint64_t values[2] = { times.lastAccess, times.lastWrite };
    for (int i = 0; i < 2; ++i) {
        if (values[i] == 0) {
            stamps[i].tv_sec = 0;
            stamps[i].tv_nsec = UTIME_OMIT;
        } else {
            int64_t seconds, nanoseconds;
            UnixFromFileTime(values[i], seconds, nanoseconds);
            stamps[i].tv_sec = time_t(seconds);
            stamps[i].tv_nsec = long(nanoseconds);
        }
    }
    return ::utimensat(AT_FDCWD, path.c_str(), stamps, 0) == 0;
}

bool PosixDirectory::IsEmpty()
{
    // Reads the folder directly and stops at the first real entry. A folder that cannot be opened
    // counts as empty.
    DIR* listing = ::opendir(m_native.c_str());
    if (!listing)
        return true;
    bool empty = true;
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    ::closedir(listing);
    return empty;
}

bool PosixDirectory::IsDirectory(const BasicArray<String>& names)
{
    if (names.empty())
        return IsFolder(m_native);
    std::string path = ChildPath(names[0]);
    // An element may itself contain separators, so it is split again. Each one is resolved alone,
    // which means a separate ".." is refused even after another name: "a" followed by ".." gives
    // false.
    for (size_t i = 1; i < names.size() && !path.empty(); ++i) {
        bool valid;
        std::vector<std::string> parts = SplitNative(names[i], valid);
        if (!valid)
            return false;
        for (const std::string& part : parts)
            path = MatchNativeEntry(path, part);
    }
    // Matching returns a path even for names that do not exist, so only this last look decides.
    return !path.empty() && IsFolder(path);
}

bool PosixDirectory::IsChildFile(const String& name)
{
    return IsRegular(ChildPath(name));
}

bool PosixDirectory::Exists(const String& name)
{
    return EntryExists(ChildPath(name));
}

void PosixDirectory::Enumerate(const String& pattern, BasicSet<Descriptor>& entries)
{
    std::string folder = m_native;
    String leafPattern = pattern;
    uint32_t separator = pattern.FindLastOf(u"\\/");
    // Only the part after the last separator is a pattern; what precedes it is resolved as a
    // folder name. "Saves\*.dat" lists "Saves" with "*.dat", and "\*.dat" lists this folder.
    if (separator != String::npos) {
        folder = ChildPath(pattern.Substring(0, separator));
        leafPattern = pattern.Substring(separator + 1);
    }
    for (const std::string& entry : ListFolder(folder)) {
        String name = String::FromUtf8(entry);
        if (!MatchPattern(name, leafPattern))
            continue;
        // The path uses the name as the listing gave it, not the converted String, so it needs no
        // matching and does not depend on the conversion.
        std::string path = Join(folder, entry);
        struct stat info;
        // stat follows links, so a link is described by its target. Links without a target and
        // entries gone since the listing are left out.
        if (::stat(path.c_str(), &info) != 0)
            continue;
        Descriptor descriptor;
        descriptor.name = name;
        NativeAttributes(path, descriptor.attributes);
        NativeTimes(path, descriptor.times);
        descriptor.size = S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);
        entries.insert(descriptor);
    }
}

} // namespace KOLVO
