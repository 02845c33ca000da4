/*
 * Helpers the storage tests share: a native path is first turned into storage text, and
 * directories, paths and whole-file reads are then reached through the storage tree instead of the
 * native file system.
 */
#include "StorageTestSupport.h"

#include "storage/File.h"
#include "storage/Folders.h"
#include "storage/RootDirectory.h"

#include <cstdlib>
#include <sys/wait.h>

namespace KOLVO::Testing {

String StoragePath(const std::string& native)
{
    return NativeToStoragePath(String::FromUtf8(native));
}

RefPointer<Directory> NativeDirectory(const std::string& native)
{
    return GetStorageRoot()->OpenDirectory(StoragePath(native), false);
}

Path NativePath(const std::string& native)
{
    Path path;
    path.Navigate(StoragePath(native));
    return path;
}

std::string ReadThrough(const Path& path)
{
    RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
    if (!file)
        return "<missing>";
    std::string bytes(size_t(file->GetSize()), '\0');
    if (!file->ReadAt(0, bytes.size(), bytes.data(), nullptr))
        return "<unreadable>";
    return bytes;
}

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    // Multiplying by 7 alone repeats every 256 bytes, so all sectors would look alike; i / 2048
    // adds one per sector: offset 0 gives 0, offset 2048 gives (14336 + 1) & 0xFF = 1.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 2048) & 0xFF);
    return bytes;
}

int Shell(const std::string& command, const std::string& log)
{
    int status = std::system((command + " >" + log + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace KOLVO::Testing
