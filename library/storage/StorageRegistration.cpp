/*
 * Builds the factory tree from the top down: the StorageFactory enters the root factory first,
 * then takes in the native, archive and image factories. Finding a StorageFactory under the root
 * is what marks the work as done.
 */
#include "storage/StorageRegistration.h"

#include "core/ObjectFactory.h"
#include "storage/CdioStorageFactory.h"
#include "storage/PosixStorageFactory.h"
#include "storage/StorageFactory.h"
#include "storage/TarnStorageFactory.h"

namespace KOLVO {

bool RegisterStorageFactories()
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    if (!root)
        return false;
    if (FindNearest<StorageFactory>(*root))
        return true;
    RefPointer<StorageFactory> storage(new StorageFactory(root.Get()));
    if (!root->Adopt(storage.Get()))
        return false;
    RefPointer<PosixStorageFactory> native(new PosixStorageFactory(storage.Get()));
    RefPointer<TarnStorageFactory> archives(new TarnStorageFactory(storage.Get()));
    RefPointer<CdioStorageFactory> images(new CdioStorageFactory(storage.Get()));
    bool adopted = storage->Adopt(native.Get());
    // Adopt stands before the && so that it runs even when an earlier factory was refused.
    adopted = storage->Adopt(archives.Get()) && adopted;
    return storage->Adopt(images.Get()) && adopted;
}

} // namespace KOLVO
