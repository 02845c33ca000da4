// The single-instance lock on flock(2).
#include "storage/InstanceLock.h"

#include "core/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace KOLVO {

namespace {

class PosixInstanceLock : public InstanceLock {
public:
    explicit PosixInstanceLock(int fd)
        : m_fd(fd)
    {
    }
    // Closing the descriptor drops the lock; the file stays, so that a
    // second process never races with the removal of a file it has opened.
    ~PosixInstanceLock() override { ::close(m_fd); }

private:
    int m_fd;
};

} // namespace

std::string InstanceLock::LockFilePath(const String& mutexName)
{
    std::string folder;
    if (auto runtime = Platform::GetEnvironment("XDG_RUNTIME_DIR");
        runtime && !runtime->empty() && (*runtime)[0] == '/' && Platform::IsFolder(*runtime))
        folder = *runtime;
    else
        folder = Platform::TemporaryFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string name = mutexName.ToUtf8();
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return (folder == "/" ? "" : folder) + "/" + name + ".lock";
}

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const String& mutexName, Outcome* outcome)
{
    auto report = [outcome](Outcome value) {
        if (outcome)
            *outcome = value;
    };
    // Close-on-exec: a program started by the holder must not keep the
    // title's lock alive after the holder ends.
    int fd = ::open(LockFilePath(mutexName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        report(Outcome::Unavailable);
        return nullptr;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        bool held = errno == EWOULDBLOCK;
        ::close(fd);
        report(held ? Outcome::HeldElsewhere : Outcome::Unavailable);
        return nullptr;
    }
    report(Outcome::Acquired);
    return std::unique_ptr<InstanceLock>(new PosixInstanceLock(fd));
}

} // namespace KOLVO
