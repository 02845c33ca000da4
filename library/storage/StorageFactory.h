#pragma once

#include "core/ObjectFactory.h"
#include "storage/Directory.h"
#include "storage/File.h"

namespace KOLVO {

// Holds the storage factories (native folders, archives); adopted by the
// root factory, which owns it. A request for a Directory goes to each
// sub-factory in turn until one opens the walk's candidate name.
class StorageFactory : public RecursiveObjectFactoryHelper2<Directory, File> {
public:
    explicit StorageFactory(Object* lockDonor);
};

} // namespace KOLVO
