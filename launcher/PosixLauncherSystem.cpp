// The launcher's POSIX half: the locale.
#include "LauncherSystem.h"

#include "core/Platform.h"

namespace KOLVO {

std::string PosixLocaleName()
{
    // The variables that decide the language of messages, strongest first.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        if (auto value = Platform::GetEnvironment(name); value && !value->empty())
            return *value;
    }
    return std::string();
}

} // namespace KOLVO
