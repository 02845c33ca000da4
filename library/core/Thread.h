#pragma once

#include "core/ErrorReporting.h"

#include <cstdint>
#include <mutex>
#include <thread>

namespace KOLVO {

// The library's view of one thread: it carries the thread's error context.
// The application owns the Thread that adopts the main thread; any other
// thread that reports errors gets a Thread of its own on first use.
class Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Binds this object to the calling thread; false when already bound.
    bool AdoptCurrentThread();
    bool ReleaseCurrentThread();
    bool IsAdopted() const { return m_adopted; }

    ErrorRoot& Errors() { return m_errors; }

    // The Thread of the calling thread (never null).
    static Thread* CurrentThread();
    // A small stable number for the calling thread, as shown in error lines.
    static uint32_t CurrentThreadId();

private:
    ErrorRoot m_errors;
    std::mutex m_mutex;
    bool m_adopted { false };
    bool m_holdsThread { false };
};

} // namespace KOLVO
