/*
 * Implements the top of the storage tree and the way to reach it. GetStorageRoot has the registry
 * make the root on first use, and Resolve sends a path on to the protocol directory named first in
 * it.
 */
#include "storage/RootDirectory.h"

#include "storage/StorageLock.h"

namespace KOLVO {

RootDirectory::RootDirectory()
    : Directory(String(), nullptr)
{
}

void RootDirectory::GetAttributes(uint8_t& flags)
{
    flags = uint8_t((flags & ~kAttributeMask) | kAttributeDirectory | kAttributeReadable);
}

void RootDirectory::GetTimes(Times& times)
{
    times = Times();
}

bool IsNoOpAttributeRequest(uint8_t flags)
{
    // Bits outside the mask are ignored; a request without the writable bit asks for a change and
    // is refused.
    return (flags & kAttributeMask) == (kAttributeDirectory | kAttributeReadable | kAttributeWritable);
}

bool RootDirectory::SetChildAttributes(const String&, uint8_t flags)
{
    return IsNoOpAttributeRequest(flags);
}

RefPointer<Directory> RootDirectory::Resolve(const String& path, bool create)
{
    StorageLockGuard guard;
    uint32_t slash = path.Find(u'/');
    // For file/home/u the slash is at 4: "file" is looked up and "home/u" is walked from there.
    // The create flag reaches only that walk, so an unknown protocol gives null and is never made.
    RefPointer<Directory> protocol = CachedChild(slash == String::npos ? path : path.Substring(0, slash));
    if (!protocol || slash == String::npos)
        return protocol;
    return protocol->OpenDirectory(path.Substring(slash + 1), create);
}

RefPointer<Object> RootDirectoryInstantiator::Create()
{
    return RefPointer<Object>(new RootDirectory());
}

RefPointer<RootDirectory> GetStorageRoot()
{
    RootDirectoryInstantiator instantiator;
    RefPointer<Object> service = ObjectRegistry::Instance().GetOrCreate(kRegistryStorage, instantiator);
    if (!service)
        return nullptr;
    return FindNearest<RootDirectory>(*service);
}

} // namespace KOLVO
