#pragma once

#include "core/ObjectFactory.h"
#include "storage/TarnStorageDirectory.h"
#include "storage/TarnStorageFile.h"

namespace KOLVO {

// Opens archives for walks: when a walk cannot find the name N, the file
// N plus ".trn" in the folder reached so far is mounted and its root
// becomes the directory N. Adopted by the StorageFactory; it holds nothing.
class TarnStorageFactory : public ObjectFactoryHelper2<TarnStorageDirectory, TarnStorageFile> {
public:
    explicit TarnStorageFactory(Object* lockDonor);

    Object* CreateInstance(const std::type_info& type, ObjectFactoryArgs* args) override;
};

} // namespace KOLVO
