#pragma once

#include "core/Containers.h"
#include "core/String.h"

#include <string>
#include <vector>

namespace KOLVO {

// The launcher's seam to the operating system: the user's language, the
// player's back ends and starting programs. The launcher borrows one for its
// whole run; tests give it a recording fake.
class LauncherSystem {
public:
    virtual ~LauncherSystem() = default;

    // The user's language as two upper-case letters, or empty.
    virtual String SystemLanguage() = 0;
    // Starts the program arguments[0] with the arguments, in the folder (the
    // launcher's own folder when empty); with wait, waits for it to end.
    // False when it cannot be started, or the wait fails.
    virtual bool StartProcess(const BasicArray<String>& arguments, const String& folder, bool wait) = 0;
    // The program of this player: the one installed beside the launcher,
    // else the first of that name on PATH; empty when there is none.
    virtual String PlayerProgram() = 0;
    // Whether the player's display back end starts; on failure, why.
    virtual bool DisplayWorks(std::string& reason) = 0;
    // Whether the player's media back end has what titles play.
    virtual bool MediaWorks(std::string& reason) = 0;
};

// The user's language from a locale value such as "da_DK.UTF-8": its first
// two letters, upper-cased; empty for "C", "POSIX" and anything shorter.
String LanguageOfLocale(const std::string& locale);

// The real seam. headless starts the display back end on the driver the
// player uses without a display; dataFolder, when set, is handed to started
// programs as their application-data folder.
class NativeLauncherSystem : public LauncherSystem {
public:
    NativeLauncherSystem(bool headless, std::string dataFolder);

    String SystemLanguage() override;
    bool StartProcess(const BasicArray<String>& arguments, const String& folder, bool wait) override;
    String PlayerProgram() override;
    bool DisplayWorks(std::string& reason) override;
    bool MediaWorks(std::string& reason) override;

private:
    bool m_headless;
    std::string m_dataFolder;
};

// The file name of this player's program.
constexpr const char* kPlayerProgramName = "player";

// The platform halves of the real seam.
std::string PosixLocaleName();
// An executable file named name in the launcher's own folder, else on PATH.
bool SDLDisplayWorks(bool headless, std::string& reason);
bool FFmpegMediaWorks(std::string& reason);

} // namespace KOLVO
