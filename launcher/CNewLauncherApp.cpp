#include "CNewLauncherApp.h"

#include "CNewLauncherDlg.h"
#include "LauncherSystem.h"
#include "dialogs/DialogToolkit.h"

#include "core/CommandLine.h"
#include "storage/Folders.h"
#include "storage/InstanceLock.h"
#include "storage/Volume.h"

namespace KOLVO {

CNewLauncherApp::CNewLauncherApp(DialogToolkit& toolkit, LauncherSystem& system)
    : m_toolkit(toolkit)
    , m_system(system)
    , m_helper(system)
{
}

String CNewLauncherApp::BuildCommandLine(const String& nativeProgram, const String& arguments)
{
    String line = String(u"\"") + nativeProgram + u"\"";
    if (!arguments.IsEmpty())
        line += String(u" ") + arguments;
    return line;
}

bool CNewLauncherApp::NamesThePlayer(const String& exe)
{
    uint32_t slash = exe.FindLast(u'/');
    String name = slash == String::npos ? exe : exe.Substring(slash + 1);
    const String windowsSuffix(u".exe");
    if (name.Length() > windowsSuffix.Length()
        && name.Substring(name.Length() - windowsSuffix.Length()).EqualsNoCase(windowsSuffix))
        return true;
    return name == String::FromUtf8(kPlayerProgramName);
}

String CNewLauncherApp::PlayerFolder(const String& exe)
{
    Directory* title = m_helper.ProgramFolder();
    uint32_t slash = exe.FindLast(u'/');
    RefPointer<Directory> folder(title);
    if (slash != String::npos && slash > 0) {
        if (RefPointer<Directory> found = title->OpenDirectory(exe.Substring(0, slash), false))
            folder = found;
    }
    m_exeFolder = folder;
    // A folder inside a disc image (or an archive) is no folder of the
    // system to start a program in: the player starts in the folder that
    // holds the image.
    while (folder->GetVolume() && folder->GetParent())
        folder = folder->GetParent();
    return StorageToNativePath(folder->GetName(true));
}

String CNewLauncherApp::ThroughExeFolder(const String& arguments)
{
    if (!m_exeFolder || !m_exeFolder->GetVolume())
        return arguments;
    BasicArray<String> split = SplitCommandArguments(arguments);
    String script = StartScriptArgument(split);
    if (script.IsEmpty())
        return arguments;
    // Named through the image, the start script resolves inside it, and so
    // do the title's own relative names.
    split.back() = StorageToNativePath(m_exeFolder->GetName(true)) + u"/" + script;
    String line;
    for (size_t i = 0; i < split.size(); ++i) {
        if (i > 0)
            line.Append(u' ');
        line += QuoteCommandLineArgument(split[i]);
    }
    return line;
}

CNewLauncherApp::Outcome CNewLauncherApp::InitInstance(Directory* programFolder)
{
    if (!m_helper.Init(programFolder, m_problem))
        return Outcome::SetupMissing;

    // One copy of a title at a time, by the same lock the player takes.
    String appName;
    m_helper.GetSetting(u"AppName", appName);
    InstanceLock::Outcome lockOutcome;
    std::unique_ptr<InstanceLock> lock = InstanceLock::Acquire(InstanceLock::MutexName(appName), &lockOutcome);
    if (!lock) {
        if (lockOutcome == InstanceLock::Outcome::HeldElsewhere) {
            String name;
            m_helper.LocalizedText(LocHelper::kAppTable, u"Name", name);
            // There is no portable way to raise another program's window,
            // so the user is told instead.
            String text = m_helper.FormatLocalized(u"ALREADY_RUNNING", name);
            if (text.IsEmpty())
                text = (name.IsEmpty() ? appName : name) + u" is already running.";
            m_toolkit.ShowMessageBox(name, text);
            m_problem = text;
            return Outcome::AlreadyRunning;
        }
        m_problem = String(u"cannot take the lock ")
            + String::FromUtf8(InstanceLock::LockFilePath(InstanceLock::MutexName(appName)));
        return Outcome::LockUnavailable;
    }

    // The Windows version checks ("Windows", "WindowsNT") pass on this system.

    if (!CNewLauncherDlg(m_helper, m_toolkit).DoModal())
        return Outcome::Cancelled;
    if (!m_helper.IsEulaAccepted() && !EULA(m_helper, m_toolkit).DoModal())
        return Outcome::Cancelled;
    // The choices are what the player starts with: a run that cannot keep
    // them stops here and says why.
    if (!m_helper.SaveLanguage()) {
        m_problem = m_helper.SaveProblem();
        return Outcome::SaveFailed;
    }

    if (!RunDirectXStep() || !RunQuickTimeStep())
        return Outcome::PrerequisiteFailed;

    String exe;
    m_helper.GetSetting(u"Exe", exe);
    // Titles name the program the Windows way.
    exe.ReplaceAll(u"\\", u"/");
    // Whatever "Exe" names, only this player is ever started: a title's
    // settings must not choose what program runs on the user's machine.
    if (!NamesThePlayer(exe)) {
        m_problem = exe.IsEmpty() ? String(u"Launcher.ini names no \"Exe\"; nothing was started")
                                  : String(u"Launcher.ini: \"Exe\" = ") + exe
                + u" names neither the title's Windows program nor the player; nothing was started";
        return Outcome::ExeRefused;
    }
    String program = m_system.PlayerProgram();
    m_playerFolder = PlayerFolder(exe);
    String arguments;
    if (!m_helper.GetSetting(u"CmdLine", arguments)) {
        m_problem = u"Launcher.ini has no \"CmdLine\"; nothing was started";
        return Outcome::NoCommandLine;
    }
    if (program.IsEmpty()) {
        m_problem = String(u"cannot start the player: there is no ") + String::FromUtf8(kPlayerProgramName)
            + u" beside the launcher or on PATH";
        return Outcome::StartFailed;
    }
    m_commandLine = BuildCommandLine(program, ThroughExeFolder(arguments));

    // The player takes the lock itself; the launcher never runs beside it.
    lock.reset();
    if (!m_helper.StartProgram(m_commandLine, m_playerFolder, false)) {
        m_problem = String(u"cannot start ") + program;
        return Outcome::StartFailed;
    }
    return Outcome::Started;
}

bool CNewLauncherApp::ReportInstallFailure(const char16_t* component, const std::string& reason)
{
    m_toolkit.ShowMessageBox(m_helper.FormatLocalized(u"MESSAGEBOX_CAPTION", component),
        m_helper.FormatLocalized(u"INSTALL_FAIL", component));
    m_problem = String(component) + u": " + String::FromUtf8(reason);
    return false;
}

bool CNewLauncherApp::RunDirectXStep()
{
    uint32_t release = 0, minor = 0;
    if (!m_helper.GetVersionSetting(u"DirectX", release, minor))
        return true;
    // Releases are single bytes of the version the setup library reports.
    if (release >= 256)
        return ReportInstallFailure(u"DirectX", "\"DirectX\" names no release");
    std::string reason;
    if (!m_system.DisplayWorks(reason))
        return ReportInstallFailure(u"DirectX", "the display does not start: " + reason);
    return true;
}

bool CNewLauncherApp::RunQuickTimeStep()
{
    uint32_t version = 0, minor = 0;
    if (!m_helper.GetVersionSetting(u"QuickTime", version, minor))
        return true;
    std::string reason;
    if (!m_system.MediaWorks(reason))
        return ReportInstallFailure(u"QuickTime", "the media libraries do not work: " + reason);
    return true;
}

} // namespace KOLVO
