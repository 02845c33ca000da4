// Saving a file whole: temporary, fsync, rename, fsync of the folder.
#include "storage/PosixSaveFile.h"

#include "storage/PosixListingCache.h"
#include "storage/SaveFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace KOLVO {

namespace {

constexpr const char* kTemporaryInfix = ".~";
constexpr size_t kMaxWrite = size_t(1) << 30;

// The hook decides first; a step it fails reports its error number as the
// call itself would have.
bool Allowed(SaveStep step)
{
    SaveFaultHook hook = GetSaveFaultHook();
    if (!hook)
        return true;
    int error = hook(step);
    if (error == 0)
        return true;
    errno = error;
    return false;
}

std::string SystemText(int error)
{
    return std::strerror(error);
}

class OpenFd {
public:
    explicit OpenFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~OpenFd() { Reset(); }
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// A temporary whose save still runs holds a lock on it; one nobody locks
// was left by a save that did not finish.
void RemoveLeftovers(int folder, const std::string& leaf)
{
    if (!Allowed(SaveStep::ListLeftovers))
        return;
    std::vector<std::string> candidates;
    for (std::string& name : NativeFolderNamesAt(folder))
        if (IsSaveTemporary(name, leaf))
            candidates.push_back(std::move(name));
    for (const std::string& name : candidates) {
        OpenFd file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened, named;
        if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            continue;
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was locked, not one made since under the name.
        if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != opened.st_ino
            || named.st_dev != opened.st_dev)
            continue;
        if (Allowed(SaveStep::RemoveLeftover))
            ::unlinkat(folder, name.c_str(), 0);
    }
}

// Creates and locks a new temporary; -1 with errno set when it cannot.
int CreateTemporary(int folder, const std::string& leaf, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = SaveTemporaryName(leaf);
        if (!Allowed(SaveStep::CreateTemporary))
            return -1;
        int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (!Allowed(SaveStep::LockTemporary)) {
            int error = errno;
            ::unlinkat(folder, name.c_str(), 0);
            ::close(fd);
            errno = error;
            return -1;
        }
        // A file system without flock saves all the same; its leftovers are
        // then never taken for dead.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            // Another save's clean-up took it for a leftover: start again.
            ::close(fd);
            continue;
        }
        struct stat opened, named;
        if (::fstat(fd, &opened) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const void* bytes, size_t count)
{
    auto* at = static_cast<const uint8_t*>(bytes);
    while (count) {
        if (!Allowed(SaveStep::Write))
            return false;
        ssize_t n = ::write(fd, at, count < kMaxWrite ? count : kMaxWrite);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        at += n;
        count -= size_t(n);
    }
    return true;
}

// Splits a native path into its folder and its last name.
void Split(const std::string& path, std::string& folder, std::string& leaf)
{
    size_t slash = path.rfind('/');
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    leaf = path.substr(slash + 1);
}

} // namespace

std::string SaveTemporaryName(const std::string& leaf)
{
    static std::atomic<unsigned> counter { 0 };
    struct timespec now { };
    ::clock_gettime(CLOCK_REALTIME, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%x-%lx-%x", unsigned(::getpid()), long(now.tv_nsec) ^ long(now.tv_sec),
        counter.fetch_add(1));
    return leaf + kTemporaryInfix + suffix;
}

bool IsSaveTemporary(const std::string& name, const std::string& leaf)
{
    std::string prefix = leaf + kTemporaryInfix;
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

bool PosixReplaceFile(const std::string& native, const void* bytes, size_t count, std::string& reason)
{
    auto fail = [&reason](const std::string& what) {
        reason = what;
        return false;
    };
    std::string folderText, leaf;
    if (native.empty() || native[0] != '/')
        return fail("is not a file name");
    Split(native, folderText, leaf);
    if (leaf.empty() || leaf == "." || leaf == "..")
        return fail("is not a file name");

    // A link in the file's place is the owner's arrangement: the file it
    // names is the one replaced.
    struct stat old { };
    bool exists = ::lstat(native.c_str(), &old) == 0;
    if (exists && S_ISLNK(old.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(native.c_str(), resolved))
            return fail("is a link that cannot be followed: " + SystemText(errno));
        Split(resolved, folderText, leaf);
        exists = ::stat(resolved, &old) == 0;
    }
    if (exists && !S_ISREG(old.st_mode))
        return fail(S_ISDIR(old.st_mode) ? SystemText(EISDIR) : "is not a regular file");

    if (!Allowed(SaveStep::OpenFolder))
        return fail(SystemText(errno));
    OpenFd folder(::open(folderText.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return fail(SystemText(errno));
    // A file that could not be opened for writing is not replaced either.
    if (exists && ::faccessat(folder.Get(), leaf.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(SystemText(errno));

    RemoveLeftovers(folder.Get(), leaf);

    std::string temporary;
    OpenFd file(CreateTemporary(folder.Get(), leaf, temporary));
    if (file.Get() < 0)
        return fail(SystemText(errno));
    auto abandon = [&](int error) {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return fail(SystemText(error));
    };
    if (!WriteAll(file.Get(), bytes, count))
        return abandon(errno);
    if (exists) {
        if (!Allowed(SaveStep::SetMode) || ::fchmod(file.Get(), old.st_mode & 07777) != 0)
            return abandon(errno);
    }
    if (!Allowed(SaveStep::Flush) || ::fsync(file.Get()) != 0)
        return abandon(errno);
    if (!Allowed(SaveStep::Rename) || ::renameat(folder.Get(), temporary.c_str(), folder.Get(), leaf.c_str()) != 0)
        return abandon(errno);
    // The new file is in place whatever this says; some file systems cannot
    // flush a folder at all.
    if (Allowed(SaveStep::FlushFolder))
        ::fsync(folder.Get());
    return true;
}

} // namespace KOLVO
