#pragma once

#include "core/ObjectFactory.h"
#include "storage/PosixDirectory.h"
#include "storage/PosixFile.h"
#include "storage/PosixProtocolDirectory.h"

namespace KOLVO {

// The native file system's factory, adopted by the StorageFactory. Being
// adopted mounts the "file" protocol directory under the storage root; the
// factory holds it for as long as it is adopted. It never opens a walk's
// candidate name: native folders are reached by walking from "file".
class PosixStorageFactory : public ObjectFactoryHelper2<PosixDirectory, PosixFile> {
public:
    explicit PosixStorageFactory(Object* lockDonor);

    Object* CreateInstance(const std::type_info& type, ObjectFactoryArgs* args) override;

    bool CanBeAdoptedBy(Object& parent) override;
    void AdoptedBy(Object& parent) override;
    void ReleasedBy(Object& parent) override;

private:
    RefPointer<PosixProtocolDirectory> m_protocol;
};

} // namespace KOLVO
