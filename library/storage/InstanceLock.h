#pragma once

#include "core/String.h"

#include <memory>
#include <string>

namespace KOLVO {

// A title's claim to run alone, shared by the player and the launcher: an
// exclusive lock on a file named after the title's mutex name (the title's
// name + " Mutex"). The one who took it owns the object (a unique_ptr); it
// holds the open lock file, and the claim ends when the object goes or the
// process dies.
class InstanceLock {
public:
    enum class Outcome {
        Acquired,
        // Another process holds the lock: a copy of the title runs.
        HeldElsewhere,
        // The lock file cannot be opened.
        Unavailable,
    };

    virtual ~InstanceLock() = default;

    // Takes the lock without waiting; null when it is held or unavailable.
    static std::unique_ptr<InstanceLock> Acquire(const String& mutexName, Outcome* outcome = nullptr);

    // The lock file: "<mutex name>.lock" in $XDG_RUNTIME_DIR, or in the
    // temporary folder when that is not set. A "/" in the name becomes "_".
    static std::string LockFilePath(const String& mutexName);

    // The mutex name of a title: its name followed by " Mutex".
    static String MutexName(const String& titleName) { return titleName + u" Mutex"; }

protected:
    InstanceLock() = default;
};

} // namespace KOLVO
