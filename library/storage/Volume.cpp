/*
 * Runs Object's reference count changes inside a StorageLockGuard held until the base call
 * returns.
 */
#include "storage/Volume.h"

#include "storage/Directory.h"
#include "storage/StorageLock.h"

namespace KOLVO {

Volume::~Volume() = default;

void Volume::AddRef()
{
    StorageLockGuard guard;
    Object::AddRef();
}

void Volume::Release()
{
    StorageLockGuard guard;
    Object::Release();
}

} // namespace KOLVO
