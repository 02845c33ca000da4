/*
 * Counts sharers and entries in one number, which changes only under the mutex.
 */
#include "core/SharedLock.h"

namespace KOLVO {

SharedLock* SharedLock::Create()
{
    return new SharedLock;
}

void SharedLock::Enter()
{
    m_mutex.lock();
    ++m_count;
}

void SharedLock::Leave()
{
    if (--m_count > 0) {
        m_mutex.unlock();
        return;
    }
    m_mutex.unlock();
    delete this;
}

void SharedLock::Share()
{
    Enter();
    ++m_count;
    Leave();
}

void SharedLock::GiveUp()
{
    // Locked without counting, so that Leave takes away a holder instead of an entry.
    m_mutex.lock();
    Leave();
}

} // namespace KOLVO
