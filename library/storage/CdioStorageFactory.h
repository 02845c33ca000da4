#pragma once

#include "core/ObjectFactory.h"
#include "storage/CdioDirectory.h"
#include "storage/CdioFile.h"

namespace KOLVO {

// Opens disc images for walks: when a walk cannot go on at a name that is
// a disc image's file (IsDiscImageName), the image is mounted and its root
// becomes the directory of that name, so "title.iso/Start.ini" names a
// file inside the image. A ".bin" with a ".cue" of the same name beside it
// opens through the cue sheet. An image that is not sound is reported
// (kErrorDiscImage) and not mounted. Adopted by the StorageFactory; it
// holds nothing.
class CdioStorageFactory : public ObjectFactoryHelper2<CdioDirectory, CdioFile> {
public:
    explicit CdioStorageFactory(Object* lockDonor);

    Object* CreateInstance(const std::type_info& type, ObjectFactoryArgs* args) override;
};

} // namespace KOLVO
