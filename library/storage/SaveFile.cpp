#include "storage/SaveFile.h"

#include "storage/Folders.h"
#include "storage/StorageLock.h"

#include <atomic>

namespace KOLVO {

namespace {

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

bool SaveFile(const Path& path, const void* bytes, size_t count, String& reason)
{
    RefPointer<Directory> folder;
    String leaf;
    {
        StorageLockGuard guard;
        BasicArray<String> names = Directory::SplitPath(path.Text());
        if (names.empty() || names.back() == String(u"..") || names.back() == String(u".")) {
            reason = u"is not a file name";
            return false;
        }
        if (!path.Base()) {
            reason = u"its folder does not exist";
            return false;
        }
        leaf = names.back();
        names.pop_back();
        folder = names.empty() ? path.GetBase() : path.Base()->OpenDirectory(names, false);
    }
    if (!folder) {
        reason = u"its folder does not exist";
        return false;
    }
    return folder->ReplaceChildFile(leaf, bytes, count, reason);
}

} // namespace KOLVO
