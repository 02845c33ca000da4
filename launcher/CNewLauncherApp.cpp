#include "CNewLauncherApp.h"

#include "CNewLauncherDlg.h"
#include "DialogToolkit.h"
#include "LauncherSystem.h"

#include "storage/Folders.h"
#include "storage/InstanceLock.h"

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
    m_helper.SaveLanguage();

    if (!RunDirectXStep() || !RunQuickTimeStep())
        return Outcome::PrerequisiteFailed;

    String exe;
    m_helper.GetSetting(u"Exe", exe);
    // Titles name the program the Windows way.
    exe.ReplaceAll(u"\\", u"/");
    String program = StorageToNativePath(m_helper.ProgramFolder()->GetName(true) + u"/" + exe);
    uint32_t slash = program.FindLast(u'/');
    m_playerFolder = slash == 0 ? String(u"/") : program.Substring(0, slash);
    String arguments;
    if (!m_helper.GetSetting(u"CmdLine", arguments)) {
        m_problem = u"Launcher.ini has no \"CmdLine\"; nothing was started";
        return Outcome::NoCommandLine;
    }
    m_commandLine = BuildCommandLine(program, arguments);

    // The player takes the lock itself; the launcher never runs beside it.
    lock.reset();
    if (exe.IsEmpty() || !m_helper.StartProgram(m_commandLine, m_playerFolder, false)) {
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
