/*
 * Runs a program with the target as its single argument and blocks until it ends; only exit status
 * 0 counts as success.
 */
#include "controls/TargetOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace KOLVO {

bool RunOpenerProgram(const char* program, const String& target)
{
    // A leading dash would make the program read the target as an option.
    if (!program || target.IsEmpty() || target[0] == u'-')
        return false;
    std::string argument = target.ToUtf8();
    std::string name = program;
    char* argv[] = { name.data(), argument.data(), nullptr };
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace KOLVO
