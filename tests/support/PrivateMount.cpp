/*
 * Gives a test body a small file system of its own by forking a child, detaching its mounts and
 * mounting a tmpfs there. The body's result travels back as the child's exit status, and helpers
 * let the body fill the disk or make it read-only.
 */
#include "support/PrivateMount.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KOLVO::Testing {

namespace {

// This exit status is reserved for a failed setup: a body that returns 97 is reported as no
// result. Only the low 8 bits survive, so 256 arrives as 0.
constexpr int kNoNamespace = 97;

bool WriteText(const char* path, const std::string& text)
{
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// Root gets a mount namespace at once; others through a user namespace
// that maps them to root inside.
bool EnterMountNamespace()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    // The ids are read before unshare, because inside the new, still unmapped user namespace they
    // would read as the overflow id.
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // The kernel accepts a gid_map from an unprivileged process only after setgroups is denied.
    WriteText("/proc/self/setgroups", "deny");
    return WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
        && WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

} // namespace

std::optional<int> InPrivateTmpfs(const std::string& folder, size_t bytes, const std::function<int()>& body)
{
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        if (!EnterMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kNoNamespace);
        std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(kNoNamespace);
        int result = body();
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status))
        return -1;
    if (WEXITSTATUS(status) == kNoNamespace)
        return std::nullopt;
    return WEXITSTATUS(status);
}

bool ReadOnlyRemount(const std::string& folder)
{
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void FillUp(const std::string& folder)
{
    int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char block[512] = {};
    while (::write(fd, block, sizeof block) > 0) { }
    // The last pages of a small tmpfs go to the bytes that fit a block.
    while (::write(fd, block, 1) > 0) { }
    ::close(fd);
}

} // namespace KOLVO::Testing
