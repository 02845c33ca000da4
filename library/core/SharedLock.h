#pragma once

#include <cstdint>
#include <mutex>

namespace KOLVO {

// A recursive lock shared by a family of objects. The holder count covers
// both the objects sharing the lock and the current depth of entries; the
// record frees itself when the count drops to zero, which happens only when
// the last sharing object gives it up while holding it.
class SharedLock {
public:
    // A fresh lock with one holder (its creator).
    static SharedLock* Create();

    void Enter();
    void Leave();
    // Adds one sharing holder.
    void Share();
    // Removes one sharing holder; may free the lock.
    void GiveUp();

    int32_t HolderCount() const { return m_count; }

private:
    SharedLock() = default;
    ~SharedLock() = default;

    std::recursive_mutex m_mutex;
    int32_t m_count { 1 };
};

// Holds a SharedLock for the lifetime of a scope.
class SharedLockGuard {
public:
    explicit SharedLockGuard(SharedLock* lock)
        : m_lock(lock)
    {
        m_lock->Enter();
    }
    ~SharedLockGuard() { m_lock->Leave(); }
    SharedLockGuard(const SharedLockGuard&) = delete;
    SharedLockGuard& operator=(const SharedLockGuard&) = delete;

private:
    SharedLock* m_lock;
};

} // namespace KOLVO
