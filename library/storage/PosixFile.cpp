/*
 * Implements an open file on top of one kernel descriptor, plus the two path queries that supply
 * attributes and times. Open hands out an object only for a regular file whose advisory lock is
 * not refused, and that object owns the descriptor until it is destroyed. Size and data go through
 * the descriptor, while attributes and times are looked up again by path on each call. Read,
 * Write, Seek and Tell share the kernel's file position, which ReadAt sets afterwards as well.
 */
#include "storage/PosixFile.h"

#include "storage/Directory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KOLVO {

namespace {

// Reads and writes go to the kernel in pieces it accepts at once.
constexpr uint64_t kMaxTransfer = 1u << 30;

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool NativeAttributes(const std::string& path, uint8_t& flags)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return false;
    uint8_t bits = kAttributeReadable | kAttributePersistent;
    if (S_ISDIR(info.st_mode))
        bits |= kAttributeDirectory;
    // Only the owner's write bit counts, whoever runs the process: mode 0444 is reported as not
    // writable.
    if (info.st_mode & S_IWUSR)
        bits |= kAttributeWritable;
    std::string name = BaseName(path);
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        bits |= kAttributeHidden;
    // Bits outside kAttributeMask keep the caller's value, so flags must be initialised before the
    // call.
    flags = uint8_t((flags & ~kAttributeMask) | bits);
    return true;
}

bool NativeTimes(const std::string& path, DirectoryElement::Times& times)
{
    struct statx info;
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_ATIME | STATX_MTIME | STATX_BTIME, &info) != 0)
        return false;
    // Start from defaults, because a file system may not supply every time; a creation time in
    // particular can be missing from stx_mask.
    times = DirectoryElement::Times();
    if (info.stx_mask & STATX_BTIME)
        times.creation = FileTimeFromUnix(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    if (info.stx_mask & STATX_ATIME)
        times.lastAccess = FileTimeFromUnix(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
    if (info.stx_mask & STATX_MTIME)
        times.lastWrite = FileTimeFromUnix(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    return true;
}

PosixFile::PosixFile(const String& name, Directory* parent, const std::string& nativePath, int descriptor)
    : File(name, parent)
    , m_native(nativePath)
    , m_descriptor(descriptor)
{
}

PosixFile::~PosixFile()
{
    ::close(m_descriptor);
}

RefPointer<PosixFile> PosixFile::Open(
    const String& name, Directory* parent, const std::string& nativePath, uint8_t mode, bool create)
{
    // A mode with neither the read nor the write bit also opens for reading.
    int access = O_RDONLY;
    if ((mode & kOpenRead) && (mode & kOpenWrite))
        access = O_RDWR;
    else if (mode & kOpenWrite)
        access = O_WRONLY;
    // Non-blocking so that a named pipe cannot hang the open; only regular
    // files are accepted below.
    int flags = access | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    int descriptor;
    do
        descriptor = ::open(nativePath.c_str(), flags, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    // The check uses the descriptor rather than the path, so it judges the very object that was
    // opened.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // Bits 2 and 3 of mode carry the sharing. Mode 1 gives (1 >> 2) & 3 = 0 and an exclusive lock;
    // mode 5 gives 1 and a shared one.
    int share = (mode >> 2) & 3;
    int lock = share == 0 ? LOCK_EX : LOCK_SH;
    // Only a conflicting lock refuses the open. Any other flock failure, such as a file system
    // without lock support, leaves the file open without a lock.
    if (::flock(descriptor, lock | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(descriptor);
        return nullptr;
    }
    return RefPointer<PosixFile>(new PosixFile(name, parent, nativePath, descriptor));
}

void PosixFile::GetAttributes(uint8_t& flags)
{
    NativeAttributes(m_native, flags);
}

void PosixFile::GetTimes(Times& times)
{
    if (!NativeTimes(m_native, times))
        times = Times();
}

bool PosixFile::Read(uint64_t count, void* buffer, uint64_t* read)
{
    uint64_t done = 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (done < count) {
        uint64_t piece = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        ssize_t n = ::read(m_descriptor, bytes + done, size_t(piece));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file. Asking for 10 bytes with 6 left stores 6 in *read and
        // returns false.
        if (n <= 0)
            break;
        done += uint64_t(n);
    }
    if (read)
        *read = done;
    return done == count;
}

bool PosixFile::ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read)
{
    ObjectLock guard(*this);
    uint64_t done = 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (done < count) {
        uint64_t piece = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        // pread does not move the file position, so the position is still untouched if the offset
        // is rejected below.
        ssize_t n = ::pread(m_descriptor, bytes + done, size_t(piece), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += uint64_t(n);
    }
    // Only a read that comes up short can have started past the end, which
    // a seek would have refused.
    if ((done < count || count == 0) && offset > GetSize()) {
        // The position stays where it was here. An offset equal to the size is not rejected and
        // moves the position to the end.
        if (read)
            *read = 0;
        return false;
    }
    if (read)
        *read = done;
    ::lseek(m_descriptor, off_t(offset + done), SEEK_SET);
    return done == count;
}

bool PosixFile::Write(uint64_t count, const void* buffer, uint64_t* written)
{
    uint64_t done = 0;
    auto* bytes = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        uint64_t piece = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        ssize_t n = ::write(m_descriptor, bytes + done, size_t(piece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += uint64_t(n);
    }
    if (written)
        *written = done;
    return done == count;
}

bool PosixFile::SetSize(uint64_t size)
{
    ObjectLock guard(*this);
    // ftruncate leaves the file position alone; growing the file fills the new part with zero
    // bytes.
    return ::ftruncate(m_descriptor, off_t(size)) == 0;
}

uint64_t PosixFile::GetSize()
{
    struct stat info;
    if (::fstat(m_descriptor, &info) != 0)
        return 0;
    return uint64_t(info.st_size);
}

bool PosixFile::Seek(uint64_t offset)
{
    ObjectLock guard(*this);
    // The end itself is a valid position, which lets a caller append; anything beyond it is
    // refused and the position stays.
    if (offset > GetSize())
        return false;
    return ::lseek(m_descriptor, off_t(offset), SEEK_SET) == off_t(offset);
}

uint64_t PosixFile::Tell()
{
    off_t at = ::lseek(m_descriptor, 0, SEEK_CUR);
    return at < 0 ? 0 : uint64_t(at);
}

} // namespace KOLVO
