// Writing below a folder without leaving it: openat, mkdirat and renameat
// from the folder's own descriptor, never following a link.
#include "storage/ConfinedFolder.h"

#include "storage/FolderListing.h"
#include "storage/PosixListingCache.h"
#include "storage/PosixSaveFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace KOLVO {

namespace {

std::string SystemText(int error)
{
    return std::strerror(error);
}

std::string HeldBy(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return "refused: its place is held by a symbolic link";
    if (S_ISDIR(info.st_mode))
        return "refused: its place is held by a folder";
    if (S_ISREG(info.st_mode))
        return "refused: its place is held by a file";
    return "refused: its place is held by something that is neither a file nor a folder";
}

struct timespec Stamp(uint64_t fileTime)
{
    struct timespec stamp { };
    if (fileTime == 0) {
        stamp.tv_nsec = UTIME_OMIT;
        return stamp;
    }
    int64_t seconds, nanoseconds;
    UnixFromFileTime(fileTime, seconds, nanoseconds);
    stamp.tv_sec = time_t(seconds);
    stamp.tv_nsec = long(nanoseconds);
    return stamp;
}

// A file written under a temporary name that replaces the old file when
// finished, or, where no entry had the name, made under the name itself (by
// O_EXCL, so nothing that appeared there meanwhile is opened).
class PosixConfinedFile : public ConfinedFile {
public:
    // temporary is empty for a file made under its own name.
    PosixConfinedFile(int folder, int fd, std::string temporary, std::string name, FolderListing& listing)
        : m_folder(folder)
        , m_fd(fd)
        , m_temporary(std::move(temporary))
        , m_name(std::move(name))
        , m_listing(listing)
    {
    }

    ~PosixConfinedFile() override
    {
        ::close(m_fd);
        if (!m_finished)
            ::unlinkat(m_folder, (m_temporary.empty() ? m_name : m_temporary).c_str(), 0);
    }

    bool Write(const void* bytes, size_t count, std::string& problem) override
    {
        auto* at = static_cast<const uint8_t*>(bytes);
        while (count) {
            ssize_t n = ::write(m_fd, at, count);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                problem = SystemText(n == 0 ? ENOSPC : errno);
                return false;
            }
            at += n;
            count -= size_t(n);
        }
        return true;
    }

    bool Finish(const DirectoryElement::Times& times, bool readOnly, std::string& problem) override
    {
        struct timespec stamps[2] = { Stamp(times.lastAccess), Stamp(times.lastWrite) };
        struct stat info;
        if (::futimens(m_fd, stamps) != 0
            || (readOnly && (::fstat(m_fd, &info) != 0 || ::fchmod(m_fd, info.st_mode & 07555) != 0))) {
            problem = SystemText(errno);
            return false;
        }
        // The name now points at the new file, whatever held it: a planted
        // link or a hard link is replaced, never written through.
        if (!m_temporary.empty() && ::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0) {
            problem = errno == EISDIR ? "refused: its place is held by a folder" : SystemText(errno);
            return false;
        }
        m_finished = true;
        m_listing.Add(m_name);
        return true;
    }

private:
    int m_folder;
    int m_fd;
    std::string m_temporary;
    std::string m_name;
    FolderListing& m_listing;
    bool m_finished { false };
};

class PosixConfinedFolder : public ConfinedFolder {
public:
    // made: this process has just made the folder, so it is known empty.
    PosixConfinedFolder(int fd, bool made)
        : m_fd(fd)
        , m_listed(made)
    {
    }
    ~PosixConfinedFolder() override { ::close(m_fd); }

    std::unique_ptr<ConfinedFolder> Folder(const std::string& name, std::string& problem) override
    {
        std::string place = Place(name);
        bool made = false;
        if (place.empty()) {
            place = name;
            made = ::mkdirat(m_fd, place.c_str(), 0777) == 0;
            if (!made && errno != EEXIST) {
                problem = SystemText(errno);
                return nullptr;
            }
            if (made)
                m_listing.Add(place);
        }
        if (!made) {
            struct stat info;
            if (::fstatat(m_fd, place.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                problem = SystemText(errno);
                return nullptr;
            }
            if (!S_ISDIR(info.st_mode)) {
                problem = HeldBy(info);
                return nullptr;
            }
        }
        int fd = ::openat(m_fd, place.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Something took the place after the look: refused all the same.
            struct stat info;
            if ((errno == ELOOP || errno == ENOTDIR) && ::fstatat(m_fd, place.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
                problem = HeldBy(info);
            else
                problem = SystemText(errno);
            return nullptr;
        }
        return std::make_unique<PosixConfinedFolder>(fd, made);
    }

    std::unique_ptr<ConfinedFile> NewFile(const std::string& name, std::string& problem) override
    {
        std::string place = Place(name);
        if (place.empty()) {
            // Nothing has the name: the file is made under it, unless
            // something took it since the folder was listed.
            int fd = ::openat(m_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0)
                return std::make_unique<PosixConfinedFile>(m_fd, fd, std::string(), name, m_listing);
            if (errno != EEXIST) {
                problem = SystemText(errno);
                return nullptr;
            }
            place = name;
        }
        struct stat info;
        if (::fstatat(m_fd, place.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            problem = SystemText(errno);
            return nullptr;
        }
        if (!S_ISREG(info.st_mode)) {
            problem = HeldBy(info);
            return nullptr;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string temporary = SaveTemporaryName(place);
            int fd = ::openat(m_fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0)
                return std::make_unique<PosixConfinedFile>(m_fd, fd, temporary, place, m_listing);
            if (errno != EEXIST)
                break;
        }
        problem = SystemText(errno);
        return nullptr;
    }

private:
    // The name an entry of this folder already has, matched exactly and
    // then ignoring A-Z case, by the listing read when the folder was first
    // asked and kept since; empty when no entry has it.
    std::string Place(const std::string& name)
    {
        if (!m_listed)
            List();
        const std::string* found = m_listing.Find(name);
        return found ? *found : std::string();
    }

    void List()
    {
        m_listed = true;
        for (const std::string& entry : NativeFolderNamesAt(m_fd))
            m_listing.Add(entry);
    }

    int m_fd;
    FolderListing m_listing;
    bool m_listed;
};

} // namespace

std::unique_ptr<ConfinedFolder> ConfinedFolder::Open(const std::string& nativePath, bool create, std::string& problem)
{
    if (create) {
        std::error_code error;
        std::filesystem::create_directories(nativePath, error);
    }
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = SystemText(errno);
        return nullptr;
    }
    return std::make_unique<PosixConfinedFolder>(fd, false);
}

} // namespace KOLVO
