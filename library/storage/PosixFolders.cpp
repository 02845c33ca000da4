// The special folders, native path conversion and the disc search on POSIX.
#include "storage/Folders.h"

#include "core/ErrorReporting.h"
#include "core/Platform.h"
#include "core/TextEncoding.h"
#include "storage/DiscImageName.h"
#include "storage/File.h"
#include "storage/RootDirectory.h"
#include "storage/Volume.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace KOLVO {

namespace {

// Guards both override strings. Readers copy the string out and release the mutex before they
// touch the file system.
std::mutex g_discMutex;
std::string g_discOverride;
std::string g_mediaOverride;

// Collapses repeated "/" and drops a trailing one.
std::string CleanNative(const std::string& path)
{
    std::string clean;
    for (char c : path) {
        if (c == '/' && !clean.empty() && clean.back() == '/')
            continue;
        clean.push_back(c);
    }
    // The size test keeps "/" itself. "//media///disc/" ends up as "/media/disc".
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

// Opens an absolute native path through the storage root, so callers get the same kind of
// directory object as for any storage path. Null for an empty or relative path, when there is no
// root yet, or when the root cannot open it.
RefPointer<Directory> NativeFolder(const std::string& native)
{
    if (native.empty() || native[0] != '/')
        return nullptr;
    String storage = NativeToStoragePath(String::FromUtf8(native));
    RefPointer<RootDirectory> root = GetStorageRoot();
    if (storage.IsEmpty() || !root)
        return nullptr;
    return root->OpenDirectory(storage, false);
}

// Undoes the octal escapes of /proc/self/mountinfo ("\040" for a space).
std::string UnescapeOctal(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const char* digits = text.c_str() + i + 1;
            // A first digit of at most 3 keeps the value within one byte, since "\377" is 255. A
            // backslash without three fitting digits is copied as it stands.
            if (digits[0] >= '0' && digits[0] <= '3' && digits[1] >= '0' && digits[1] <= '7' && digits[2] >= '0'
                && digits[2] <= '7') {
                // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a space.
                out.push_back(char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Undoes the "\x20" escapes of /dev/disk/by-label names.
std::string UnescapeHex(const std::string& text)
{
    std::string out;
    auto hex = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) >= 0
            && hex(text[i + 3]) >= 0) {
            // "\x20" gives 2 * 16 + 0 = 32. Adding 3 here and 1 in the loop header steps over all
            // four characters.
            out.push_back(char(hex(text[i + 2]) * 16 + hex(text[i + 3])));
            i += 3;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// One mounted file system. The point and source are already unescaped, so they can be used as
// paths.
struct Mount {
    std::string point;
    std::string source;
    std::string type;
};

// Lists the current mounts in the order the kernel reports them, read afresh on each call; empty
// when the table cannot be opened.
std::vector<Mount> Mounts()
{
    std::vector<Mount> mounts;
    FILE* file = std::fopen("/proc/self/mountinfo", "r");
    if (!file)
        return mounts;
    // getline allocates this buffer and enlarges it as needed across lines, so it is freed once,
    // after the loop.
    char* line = nullptr;
    size_t capacity = 0;
    while (::getline(&line, &capacity, file) > 0) {
        std::vector<std::string> fields;
        std::string field;
        for (const char* p = line; *p && *p != '\n'; ++p) {
            if (*p == ' ') {
                fields.push_back(field);
                field.clear();
            } else {
                field.push_back(*p);
            }
        }
        fields.push_back(field);
        // id parent device root point options [optional...] - type source super
        size_t dash = 6;
        // The number of optional fields varies, so the type and source are found relative to the
        // "-". In "36 35 98:0 / /mnt rw master:1 - ext4 /dev/sda1 rw" the dash is field 7, the
        // type field 8 and the source field 9; without "master:1" the dash is field 6.
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // Without a "-" the search ends at the field count, so such a line is skipped here, as is
        // one cut off before its source.
        if (fields.size() < 5 || dash + 2 >= fields.size())
            continue;
        mounts.push_back({ UnescapeOctal(fields[4]), UnescapeOctal(fields[dash + 2]), fields[dash + 1] });
    }
    std::free(line);
    std::fclose(file);
    return mounts;
}

// Resolves symbolic links to an absolute path; empty when the path does not exist or cannot be
// resolved.
std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return std::string();
    return buffer;
}

// The devices /dev/disk/by-label names for the label.
std::vector<std::string> LabelledDevices(const String& label)
{
    std::vector<std::string> devices;
    RefPointer<Directory> byLabel = NativeFolder("/dev/disk/by-label");
    if (!byLabel)
        return devices;
    BasicSet<Descriptor> entries;
    byLabel->Enumerate(u"*", entries);
    for (const Descriptor& entry : entries) {
        std::string name = entry.name.ToUtf8();
        // The name is unescaped only for the comparison; the link itself must be opened under its
        // escaped name. Several devices can carry the same label, so the search goes on after a
        // match.
        if (String::FromUtf8(UnescapeHex(name)).EqualsNoCase(label)) {
            std::string device = RealPath("/dev/disk/by-label/" + name);
            if (!device.empty())
                devices.push_back(device);
        }
    }
    return devices;
}

std::string LastName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the folder's file "ident" begins with the bytes of ident.
bool HoldsIdent(const RefPointer<Directory>& folder, const String& ident)
{
    // A null folder is accepted, so callers can pass the result of NativeFolder unchecked.
    if (!folder)
        return false;
    // The file is compared as raw bytes, so the wanted text is first converted to the title's code
    // page.
    ByteString wanted = ToBytes(ident, TextEncoding::Instance().CodePage());
    RefPointer<File> file = folder->OpenChildFile(u"ident", kOpenRead | kOpenShareRead, false);
    if (!file)
        return false;
    std::string bytes(wanted.Length(), '\0');
    // Exactly the wanted length is read: a longer file still matches, while a shorter one fails
    // the read. An empty ident only needs the file to open.
    if (wanted.Length() && !file->ReadAt(0, wanted.Length(), bytes.data(), nullptr))
        return false;
    return bytes == std::string(wanted.View());
}

} // namespace

// Maps "/a//b/" to "file/a/b" and "/" to "file". A relative or empty path has no storage form and
// gives an empty string.
String NativeToStoragePath(const String& nativePath)
{
    std::string native = nativePath.ToUtf8();
    if (native.empty() || native[0] != '/')
        return String();
    native = CleanNative(native);
    if (native == "/")
        return String(u"file");
    return String(u"file") + String::FromUtf8(native);
}

String StorageToNativePath(const String& storagePath)
{
    // The prefix "file/" is five characters, so "file/a" becomes "/a". "file" and "file/" have
    // nothing after it and give an empty string.
    if (storagePath.Length() <= 5 || !storagePath.StartsWith(u"file/"))
        return String();
    return String(u"/") + storagePath.Substring(5);
}

String ProgramRelativePath(const String& text)
{
    if (!text.IsEmpty() && text[0] == u'/')
        return text;
    // Relative text is joined to the working folder, not to the folder that GetFolder returns for
    // kFolderProgram. Empty text gives the working folder with a trailing "/".
    std::string folder = Platform::WorkingFolder();
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return String::FromUtf8(folder) + text;
}

RefPointer<Directory> GetFolder(int kind)
{
    std::string native;
    switch (kind) {
    case kFolderProgram:
        native = Platform::ProgramFolder();
        break;
    case kFolderTemporary:
        native = Platform::TemporaryFolder();
        break;
    case kFolderApplicationData:
        native = Platform::ApplicationDataFolder();
        // Special folders were queried with creation allowed.
        Platform::MakeFolders(native);
        break;
    case kFolderDocuments:
        native = Platform::DocumentsFolder();
        break;
    default:
        return nullptr;
    }
    return NativeFolder(CleanNative(native));
}

void SetDiscOverride(const std::string& nativeFolder)
{
    std::lock_guard<std::mutex> guard(g_discMutex);
    // A relative folder is stored as given and resolved against the working folder at each use. An
    // empty string removes the override.
    g_discOverride = nativeFolder.empty() ? std::string() : CleanNative(nativeFolder);
}

// Finds the folder of the disc with this label whose "ident" file matches. A set override decides
// alone: if it does not fit, the result is an empty path and the mounts are not searched.
// Otherwise the first mount that matches by name or device label and also holds the ident wins.
Path FindVolume(const String& label, const String& ident)
{
    std::string override;
    {
        std::lock_guard<std::mutex> guard(g_discMutex);
        override = g_discOverride;
    }
    if (!override.empty()) {
        std::string absolute = override[0] == '/' ? override : ProgramRelativePath(String::FromUtf8(override)).ToUtf8();
        RefPointer<Directory> folder = NativeFolder(CleanNative(absolute));
        // An image stands for the disc only when it carries the disc's
        // label, as a mounted disc must.
        RefPointer<Volume> image = folder ? folder->GetVolume() : nullptr;
        // The label is compared only when the folder is the root of its volume. A folder further
        // down is judged by its ident file alone.
        if (image && image->GetRootDirectory().Get() == folder.Get() && !image->GetLabel().EqualsNoCase(label))
            return Path();
        if (HoldsIdent(folder, ident))
            return Path(folder.Get());
        return Path();
    }
    std::vector<std::string> devices = LabelledDevices(label);
    for (const Mount& mount : Mounts()) {
        bool named = String::FromUtf8(LastName(mount.point)).EqualsNoCase(label);
        bool labelled = false;
        // Sources such as "tmpfs" or "proc" are not paths and cannot match a device, and a mount
        // already matched by name needs no device lookup.
        if (!named && !mount.source.empty() && mount.source[0] == '/') {
            // Resolve the source too, since the candidates were resolved by LabelledDevices and a
            // link name would never equal them.
            std::string device = RealPath(mount.source);
            for (const std::string& candidate : devices)
                labelled = labelled || candidate == device;
        }
        if (!named && !labelled)
            continue;
        RefPointer<Directory> folder = NativeFolder(mount.point);
        // A matching name or label is not enough; when the ident differs, the search goes on with
        // the next mount.
        if (HoldsIdent(folder, ident))
            return Path(folder.Get());
    }
    return Path();
}

void SetRemovableMediaOverride(const std::string& nativeFolder)
{
    std::lock_guard<std::mutex> guard(g_discMutex);
    g_mediaOverride = nativeFolder.empty() ? std::string() : CleanNative(nativeFolder);
}

std::vector<std::string> RemovableMediaFolders()
{
    std::string override;
    {
        std::lock_guard<std::mutex> guard(g_discMutex);
        override = g_mediaOverride;
    }
    std::vector<std::string> folders;
    // With an override, each folder directly inside it stands for one medium and the mounts are
    // ignored, even when the override cannot be opened and the list stays empty.
    if (!override.empty()) {
        RefPointer<Directory> media = NativeFolder(override);
        if (!media)
            return folders;
        BasicSet<Descriptor> entries;
        media->Enumerate(u"*", entries);
        for (const Descriptor& entry : entries)
            if (entry.IsDirectory())
                folders.push_back(override + "/" + entry.name.ToUtf8());
        return folders;
    }
    // Optical file systems wherever they are mounted, and whatever the
    // desktop mounts for removable media where it mounts them.
    for (const Mount& mount : Mounts()) {
        bool optical = mount.type == "iso9660" || mount.type == "udf";
        // rfind with position 0 tests for a prefix: "/media/user/DISC" matches, while
        // "/mnt/media/x" and "/media" itself do not.
        bool removable = mount.point.rfind("/media/", 0) == 0 || mount.point.rfind("/run/media/", 0) == 0;
        if (optical || removable)
            folders.push_back(mount.point);
    }
    return folders;
}

// Reports only a disc image that exists but cannot be opened. No override, a plain folder, a
// missing file or a name that is not an image's all return true, and problem is written only on
// false.
bool CheckDiscOverride(std::string& problem)
{
    std::string override;
    {
        std::lock_guard<std::mutex> guard(g_discMutex);
        override = g_discOverride;
    }
    if (override.empty())
        return true;
    std::string absolute = override[0] == '/' ? override : ProgramRelativePath(String::FromUtf8(override)).ToUtf8();
    struct stat info;
    if (!IsDiscImageName(String::FromUtf8(LastName(absolute))) || ::stat(absolute.c_str(), &info) != 0
        || !S_ISREG(info.st_mode))
        return true;
    // Remember the newest error before the attempt, so that an older, unrelated one is not quoted
    // as the reason; if opening adds none, the fixed text is used.
    const ErrorTree* before = CurrentErrorRoot().Newest();
    if (NativeFolder(CleanNative(absolute)))
        return true;
    const ErrorTree* error = CurrentErrorRoot().Newest();
    problem = error && error != before ? error->Description().ToUtf8() : "the disc image cannot be read";
    return false;
}

} // namespace KOLVO
