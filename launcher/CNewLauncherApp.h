#pragma once

#include "LocHelper.h"

#include "core/String.h"

namespace KOLVO {

class DialogToolkit;
class LauncherSystem;

// The launcher's application object: its start-up from the checks through
// the dialogs to starting the player. Made once by the entry; owns the
// helper and borrows the toolkit and the system seam.
class CNewLauncherApp {
public:
    enum class Outcome {
        // The player was started.
        Started,
        // The user cancelled the language dialog or declined the agreement.
        Cancelled,
        // The launcher's own files are missing.
        SetupMissing,
        // A copy of the title runs already.
        AlreadyRunning,
        // The title's lock cannot be taken.
        LockUnavailable,
        // The user settings could not be saved.
        SaveFailed,
        // A prerequisite step failed.
        PrerequisiteFailed,
        // "CmdLine" is missing, so nothing is to be started.
        NoCommandLine,
        // "Exe" names a program that is neither the title's Windows program
        // nor the player.
        ExeRefused,
        // The player could not be started.
        StartFailed,
    };

    CNewLauncherApp(DialogToolkit& toolkit, LauncherSystem& system);

    // Runs the whole start-up below the program's folder.
    Outcome InitInstance(Directory* programFolder);

    // The command line and folder the player was (or would have been)
    // started with.
    const String& PlayerCommandLine() const { return m_commandLine; }
    const String& PlayerFolder() const { return m_playerFolder; }
    // What went wrong, for the one line the entry prints; empty otherwise.
    const String& Problem() const { return m_problem; }
    LocHelper& Helper() { return m_helper; }

    // The prerequisite steps: true to go on. A failing step has shown its
    // message.
    bool RunDirectXStep();
    bool RunQuickTimeStep();

    // The player's command line: the program in quotes, then one space and
    // the arguments when there are any.
    static String BuildCommandLine(const String& nativeProgram, const String& arguments);
    // Whether "Exe" (with "/" separators) names what the player stands in
    // for: a Windows program (a name ending in ".exe", any case) or the
    // player itself.
    static bool NamesThePlayer(const String& exe);

private:
    // The folder the player runs in: where "Exe" lies below the title's
    // folder, so that "CmdLine" names the start script as it did for the
    // title's own program; the title's folder when that is missing.
    String PlayerFolder(const String& exe);
    // "CmdLine" with its relative start script named through the folder
    // "Exe" lies in, when that folder lies inside a disc image.
    String ThroughExeFolder(const String& arguments);
    bool ReportInstallFailure(const char16_t* component, const std::string& reason);

    DialogToolkit& m_toolkit;
    LauncherSystem& m_system;
    LocHelper m_helper;
    String m_commandLine;
    String m_playerFolder;
    RefPointer<Directory> m_exeFolder;
    String m_problem;
};

} // namespace KOLVO
