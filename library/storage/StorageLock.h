#pragma once

namespace KOLVO {

// The one process-wide lock of the storage tree. It guards every walk, the
// child caches, full names and the reference counts of storage nodes, so a
// directory found in a cache can be referenced without racing its
// destruction. It is recursive; take it before any object lock of the tree.
void EnterStorageLock();
void LeaveStorageLock();

class StorageLockGuard {
public:
    StorageLockGuard() { EnterStorageLock(); }
    ~StorageLockGuard() { LeaveStorageLock(); }
    StorageLockGuard(const StorageLockGuard&) = delete;
    StorageLockGuard& operator=(const StorageLockGuard&) = delete;
};

} // namespace KOLVO
