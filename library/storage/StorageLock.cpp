#include "storage/StorageLock.h"

#include <mutex>

namespace KOLVO {

namespace {

// Never destroyed: directories are still released while the registry is
// cleared at process exit, after ordinary statics may be gone.
std::recursive_mutex& Mutex()
{
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

} // namespace

void EnterStorageLock()
{
    Mutex().lock();
}

void LeaveStorageLock()
{
    Mutex().unlock();
}

} // namespace KOLVO
