/*
 * Ties Thread objects to running threads through thread-local pointers, so that each thread
 * reaches its own error context. Adoption points t_current at the object and stamps its ErrorRoot
 * with the thread's number; CurrentThread returns the adopted object or falls back to one it
 * builds on first need.
 */
#include "core/Thread.h"

#include <atomic>
#include <memory>

namespace KOLVO {

namespace {

thread_local Thread* t_current = nullptr;
// A thread that reports before any Thread adopted it gets one of its own.
thread_local std::unique_ptr<Thread> t_fallback;
std::atomic<uint32_t> g_nextThreadId { 1 };
thread_local uint32_t t_threadId = 0;

} // namespace

Thread::Thread() = default;

Thread::~Thread()
{
    ReleaseCurrentThread();
}

bool Thread::AdoptCurrentThread()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_holdsThread)
        return false;
    m_holdsThread = true;
    m_adopted = true;
    m_errors.SetThreadId(CurrentThreadId());
    t_current = this;
    return true;
}

bool Thread::ReleaseCurrentThread()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_adopted)
        return false;
    if (t_current == this)
        t_current = nullptr;
    m_holdsThread = false;
    m_adopted = false;
    m_errors.SetThreadId(0);
    return true;
}

Thread* Thread::CurrentThread()
{
    if (t_current)
        return t_current;
    if (!t_fallback) {
        t_fallback = std::make_unique<Thread>();
        t_fallback->AdoptCurrentThread();
    }
    // Once another Thread has adopted and then released this thread, t_current is null although
    // the fallback exists, so the fallback is returned directly.
    return t_current ? t_current : t_fallback.get();
}

uint32_t Thread::CurrentThreadId()
{
    if (!t_threadId)
        t_threadId = g_nextThreadId.fetch_add(1);
    return t_threadId;
}

} // namespace KOLVO
