#include "StorageTestSupport.h"

#include "storage/File.h"
#include "storage/Folders.h"
#include "storage/RootDirectory.h"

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

} // namespace KOLVO::Testing
