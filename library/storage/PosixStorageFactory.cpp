/*
 * Ties the life of the "file" directory to the adoption of this factory: AdoptedBy finds or makes
 * it, ReleasedBy lets go of it.
 */
#include "storage/PosixStorageFactory.h"

#include "storage/RootDirectory.h"
#include "storage/StorageLock.h"

namespace KOLVO {

PosixStorageFactory::PosixStorageFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

Object* PosixStorageFactory::CreateInstance(const std::type_info&, ObjectFactoryArgs*)
{
    return nullptr;
}

// Refuses when there is no storage root, or when a directory of another type already has the name
// "file".
bool PosixStorageFactory::CanBeAdoptedBy(Object&)
{
    RefPointer<RootDirectory> root = GetStorageRoot();
    if (!root)
        return false;
    RefPointer<Directory> existing = root->CachedChild(u"file");
    return !existing || dynamic_cast<PosixProtocolDirectory*>(existing.Get()) != nullptr;
}

void PosixStorageFactory::AdoptedBy(Object&)
{
    // Held from the lookup to the creation, so that two threads cannot both find the name free.
    StorageLockGuard guard;
    RefPointer<RootDirectory> root = GetStorageRoot();
    if (!root)
        return;
    RefPointer<Directory> existing = root->CachedChild(u"file");
    if (auto* protocol = dynamic_cast<PosixProtocolDirectory*>(existing.Get()))
        m_protocol = protocol;
    else
        m_protocol = new PosixProtocolDirectory(root.Get());
}

void PosixStorageFactory::ReleasedBy(Object&)
{
    m_protocol = nullptr;
}

} // namespace KOLVO
