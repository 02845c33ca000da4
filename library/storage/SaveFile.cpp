/*
 * Turns a path into a folder and a file name, then leaves the replacing of the file to that
 * folder. The fault hook is kept here for the native save to ask before its steps.
 */
#include "storage/SaveFile.h"

#include "storage/Folders.h"
#include "storage/StorageLock.h"

#include <atomic>

namespace KOLVO {

namespace {

// Atomic because a save on one thread may read it while another sets it.
std::atomic<SaveFaultHook> g_hook { nullptr };

} // namespace

void SetSaveFaultHook(SaveFaultHook hook)
{
    g_hook = hook;
}

SaveFaultHook GetSaveFaultHook()
{
    return g_hook;
}

String DisplayName(const Path& path)
{
    String storage = path.FullText(true);
    String native = StorageToNativePath(storage);
    return native.IsEmpty() ? storage : native;
}

RefPointer<Directory> FileFolder(const Path& path, String& leaf)
{
    StorageLockGuard guard;
    leaf.Clear();
    BasicArray<String> names = Directory::SplitPath(path.Text());
    if (names.empty() || names.back() == String(u"..") || names.back() == String(u"."))
        return nullptr;
    // Set before the folder is looked for: SaveFile tells a bad name from a missing folder by
    // whether leaf is empty.
    leaf = names.back();
    if (!path.Base())
        return nullptr;
    names.pop_back();
    // With a single name the base itself is the folder; otherwise the folders are opened without
    // creating them.
    return names.empty() ? path.GetBase() : path.Base()->OpenDirectory(names, false);
}

bool SaveFile(const Path& path, const void* bytes, size_t count, String& reason)
{
    String leaf;
    RefPointer<Directory> folder = FileFolder(path, leaf);
    if (!folder) {
        reason = leaf.IsEmpty() ? u"is not a file name" : u"its folder does not exist";
        return false;
    }
    return folder->ReplaceChildFile(leaf, bytes, count, reason);
}

} // namespace KOLVO
