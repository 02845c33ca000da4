/*
 * Connects the launcher to the machine it runs on: conversions between String and UTF-8 happen
 * here, while the work itself goes to free functions for the locale, processes, SDL and FFmpeg.
 * The headless flag and data folder given at construction are kept for the later display check and
 * program starts.
 */
#include "LauncherSystem.h"

#include "core/Process.h"

#include <vector>

namespace KOLVO {

// "de_DE.UTF-8" gives "DE". "C" is too short and "C.UTF-8" fails the letter test, but "POSIX"
// would pass as "PO", hence its own test.
String LanguageOfLocale(const std::string& locale)
{
    if (locale.size() < 2)
        return String();
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isLetter(locale[0]) || !isLetter(locale[1]) || locale == "POSIX")
        return String();
    return String(locale.substr(0, 2).c_str()).ToUpperAscii();
}

NativeLauncherSystem::NativeLauncherSystem(bool headless, std::string dataFolder)
    : m_headless(headless)
    , m_dataFolder(std::move(dataFolder))
{
}

String NativeLauncherSystem::SystemLanguage()
{
    return LanguageOfLocale(PosixLocaleName());
}

bool NativeLauncherSystem::StartProcess(const BasicArray<String>& arguments, const String& folder, bool wait)
{
    std::vector<std::string> native;
    for (const String& argument : arguments)
        native.push_back(argument.ToUtf8());
    return KOLVO::StartProcess(native, folder.ToUtf8(), m_dataFolder, wait);
}

String NativeLauncherSystem::PlayerProgram()
{
    return String::FromUtf8(FindProgram(kPlayerProgramName));
}

bool NativeLauncherSystem::DisplayWorks(std::string& reason)
{
    return SDLDisplayWorks(m_headless, reason);
}

bool NativeLauncherSystem::MediaWorks(std::string& reason)
{
    return FFmpegMediaWorks(reason);
}

} // namespace KOLVO
