// Finding and starting programs on POSIX.
#include "core/Process.h"

#include "core/Platform.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace KOLVO {

namespace {

bool IsProgram(const std::string& path)
{
    struct stat info;
    // Folders usually carry the execute bit too, so X_OK alone would let them through.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindProgram(const std::string& name)
{
    std::string beside = Platform::ProgramFolder() + "/" + name;
    if (IsProgram(beside))
        return beside;
    std::string path = Platform::GetEnvironment("PATH").value_or("");
    size_t start = 0;
    while (start <= path.size()) {
        size_t colon = path.find(':', start);
        std::string folder = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Only absolute entries: an empty or relative one would name a
        // program of whatever folder this program was started in.
        if (!folder.empty() && folder[0] == '/' && IsProgram(folder + "/" + name))
            return folder + "/" + name;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return std::string();
}

bool StartProcess(
    const std::vector<std::string>& arguments, const std::string& folder, const std::string& dataFolder, bool wait)
{
    if (arguments.empty() || arguments[0].empty())
        return false;
    std::vector<char*> argv;
    // The pointers reach into the caller's strings, which stay in place until posix_spawn returns.
    // The cast only meets its parameter type.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The started program sees this program's environment, with the
    // application-data folder this program itself used.
    std::vector<std::string> environment;
    // The equals sign is part of the prefix, so a variable whose name merely begins the same way
    // is kept. The old entry is left out below so that the variable does not appear twice.
    std::string dataVariable = "XDG_DATA_HOME=";
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!dataFolder.empty() && std::string(*entry).compare(0, dataVariable.size(), dataVariable) == 0)
            continue;
        environment.emplace_back(*entry);
    }
    if (!dataFolder.empty())
        environment.push_back(dataVariable + dataFolder);
    // Taken only once the environment is complete: a growing vector moves its strings, which would
    // leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    bool prepared = true;
    // The actions run in the child before the program is loaded, so a relative arguments[0] is
    // looked up from the new folder.
    if (!folder.empty())
        prepared = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) == 0;
    // No descriptor but the standard three passes to the program.
    if (prepared)
        prepared = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    pid_t pid = 0;
    // posix_spawn returns its error instead of setting errno, and it does not search PATH. EINVAL
    // stands for an action that could not be added, so both failures pass through the destroy call
    // below.
    int result = prepared ? posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) : EINVAL;
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return false;
    if (!wait)
        return true;
    // The exit status is fetched but not handed on: true means that the program ended, not that it
    // succeeded.
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, 0) == pid)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace KOLVO
