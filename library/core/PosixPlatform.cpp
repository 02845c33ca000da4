// Special folders, environment and plain files on POSIX.
#include "core/Platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace KOLVO::Platform {

namespace {

// Guards the override, which one thread may set while another asks for the folder.
std::mutex g_overrideMutex;
std::string g_applicationDataOverride;

std::string StripTrailingSlash(std::string path)
{
    // A lone "/" is kept, since stripping it would leave an empty path: "/a//" becomes "/a", while
    // "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Home()
{
    if (auto home = GetEnvironment("HOME"); home && !home->empty())
        return StripTrailingSlash(*home);
    return "/tmp";
}

// The XDG user folder of the given key from user-dirs.dirs, else the fallback.
std::string XdgUserFolder(const char* key, const char* fallback)
{
    std::string config = GetEnvironment("XDG_CONFIG_HOME").value_or(Home() + "/.config");
    FILE* file = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    std::string result;
    if (file) {
        char line[1024];
        // A line counts only if it begins with the key, the equals sign and a quote, so commented
        // or indented lines are passed over. The loop reads on to the end of the file, and the
        // last usable line wins.
        std::string prefix = std::string(key) + "=\"";
        while (std::fgets(line, sizeof line, file)) {
            std::string text(line);
            if (text.compare(0, prefix.size(), prefix) != 0)
                continue;
            auto end = text.find('"', prefix.size());
            if (end == std::string::npos)
                continue;
            std::string value = text.substr(prefix.size(), end - prefix.size());
            // With HOME set to /home/u, "$HOME/Docs" becomes "/home/u" plus "/Docs". A value that
            // is still not absolute after this is ignored.
            if (value.compare(0, 5, "$HOME") == 0)
                value = Home() + value.substr(5);
            if (!value.empty() && value[0] == '/')
                result = StripTrailingSlash(value);
        }
        std::fclose(file);
    }
    return result.empty() ? Home() + "/" + fallback : result;
}

// Owns the descriptor, which comes in already open from Create and is closed with the object.
class PosixOutputFile : public OutputFile {
public:
    explicit PosixOutputFile(int fd)
        : m_fd(fd)
    {
    }
    ~PosixOutputFile() override { ::close(m_fd); }
    bool Write(const void* bytes, size_t count, std::string* reason) override
    {
        const char* p = static_cast<const char*>(bytes);
        // The kernel may take only part of the bytes, so the loop goes on behind the part that was
        // taken. An interrupted call is repeated; a result of 0 ends the loop as a failure,
        // because repeating it might never get further.
        while (count) {
            ssize_t n = ::write(m_fd, p, count);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (reason)
                    *reason = n < 0 ? std::strerror(errno) : "nothing was written";
                return false;
            }
            p += n;
            count -= size_t(n);
        }
        return true;
    }
    bool WriteAt(uint64_t offset, const void* bytes, size_t count) override
    {
        const char* p = static_cast<const char*>(bytes);
        while (count) {
            // pwrite does not move the file position, so the next Write still goes on where the
            // last one ended.
            ssize_t n = ::pwrite(m_fd, p, count, off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            offset += uint64_t(n);
            count -= size_t(n);
        }
        return true;
    }
    // Writes go straight to the kernel, so a crash of the process loses no
    // line; syncing the disk per line would make tracing crawl.
    void Flush() override { }

private:
    int m_fd;
};

} // namespace

std::string ProgramFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the path is built from the returned count.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return WorkingFolder();
    std::string path(buffer, size_t(n));
    auto slash = path.rfind('/');
    // A program directly in the root, such as "/app", has its last slash at 0, where substr would
    // give an empty folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryFolder()
{
    if (auto tmp = GetEnvironment("TMPDIR"); tmp && !tmp->empty() && (*tmp)[0] == '/')
        return StripTrailingSlash(*tmp);
    return "/tmp";
}

std::string ApplicationDataFolder()
{
    {
        // The lock covers only the look at the override and its copy. An empty override counts as
        // none, so setting an empty folder goes back to the environment.
        std::lock_guard<std::mutex> guard(g_overrideMutex);
        if (!g_applicationDataOverride.empty())
            return g_applicationDataOverride;
    }
    if (auto data = GetEnvironment("XDG_DATA_HOME"); data && !data->empty() && (*data)[0] == '/')
        return StripTrailingSlash(*data);
    return Home() + "/.local/share";
}

std::string DocumentsFolder()
{
    return XdgUserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::string PicturesFolder()
{
    return XdgUserFolder("XDG_PICTURES_DIR", "Pictures");
}

std::string WorkingFolder()
{
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        return "/";
    return buffer;
}

void SetApplicationDataOverride(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(g_overrideMutex);
    g_applicationDataOverride = StripTrailingSlash(folder);
}

std::optional<std::string> GetEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    // Copied, because the text getenv points to can change when the environment does. A variable
    // set to nothing gives an empty string, not nullopt.
    return std::string(value);
}

void DebugOutput(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WaylandReachable()
{
    std::optional<std::string> display = GetEnvironment("WAYLAND_DISPLAY");
    if (display && !display->empty() && (*display)[0] == '/')
        return true;
    std::optional<std::string> runtime = GetEnvironment("XDG_RUNTIME_DIR");
    return runtime && !runtime->empty() && (*runtime)[0] == '/' && IsFolder(*runtime);
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string partial;
    size_t at = 0;
    while (at != std::string::npos) {
        // Searching from at + 1 steps over the leading slash of an absolute path. For "/a/b" the
        // rounds look at "/a" and then "/a/b"; in the last one at is npos, and substr gives the
        // whole path.
        at = path.find('/', at + 1);
        partial = path.substr(0, at);
        if (partial.empty() || IsFolder(partial))
            continue;
        // EEXIST is let through because another process may make the folder between the check and
        // mkdir. Whether the whole path is a folder is settled by the check at the end.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return IsFolder(path);
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, std::string* reason)
{
    // O_CLOEXEC closes the descriptor when a started program is loaded. The mode applies only to a
    // newly made file, and the umask narrows it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (reason)
            *reason = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<PosixOutputFile>(fd);
}

} // namespace KOLVO::Platform
