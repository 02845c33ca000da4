/*
 * Gives launcher tests scripted dialogs, a system that records starts instead of making them, and
 * a title folder written to disk. A test sets the answers first, runs the launcher, then reads the
 * records. The TitleFixture must exist before launcher code looks for user files or locks, since
 * its constructor points both into the scratch folder. Those settings belong to the whole process,
 * so tests using them must not run side by side in threads.
 */
#include "LauncherTestSupport.h"

#include "core/Platform.h"
#include "storage/Folders.h"
#include "storage/InstanceLock.h"
#include "storage/RootDirectory.h"
#include "storage/StorageRegistration.h"

#include <cstdlib>
#include <filesystem>

namespace KOLVO::Testing {

// The file is "2" and a zero byte, then each key and each text closed by a zero byte. One entry
// Name/Titre gives "2", "Name", "Titre", each followed by a zero.
void WriteTable(const std::string& path, const std::map<std::string, std::string>& entries)
{
    std::string bytes("2", 1);
    bytes.push_back('\0');
    for (const auto& [key, text] : entries) {
        bytes += key;
        bytes.push_back('\0');
        bytes += text;
        bytes.push_back('\0');
    }
    WriteFile(path, bytes);
}

// The selection is recorded before it is changed, so shownSelections holds what the launcher
// preselected. On a cancel the caller's selection stays untouched.
int FakeToolkit::RunListDialog(const ListDialogContent& content, int& selection)
{
    lists.push_back(content);
    shownSelections.push_back(selection);
    if (listResult != kOk)
        return listResult;
    if (!chooseKey.empty()) {
        // Starts from no selection, so a key that matches nothing acts as OK with no entry
        // selected.
        selection = -1;
        for (size_t i = 0; i < content.keys.size(); ++i) {
            if (content.keys[i].ToUtf8() == chooseKey)
                selection = int(i);
        }
    }
    return kOk;
}

int FakeToolkit::RunTextDialog(const TextDialogContent& content)
{
    texts.push_back(content);
    return textResult;
}

void FakeToolkit::ShowMessageBox(const String& caption, const String& text)
{
    messages.emplace_back(caption.ToUtf8(), text.ToUtf8());
}

bool FakeSystem::StartProcess(const BasicArray<String>& arguments, const String& folder, bool wait)
{
    Start start { {}, folder.ToUtf8(), wait, false };
    // The lock taken here is a temporary and is released at the end of the statement. Without a
    // probe lockWasFree stays false.
    if (!probeLock.empty())
        start.lockWasFree = InstanceLock::Acquire(String::FromUtf8(probeLock)) != nullptr;
    for (const String& argument : arguments)
        start.arguments.push_back(argument.ToUtf8());
    starts.push_back(start);
    return startWorks;
}

// The check is counted whether it passes or fails; the reason is written only on failure.
bool FakeSystem::DisplayWorks(std::string& reason)
{
    ++displayChecks;
    if (!displayWorks)
        reason = "no video driver";
    return displayWorks;
}

bool FakeSystem::MediaWorks(std::string& reason)
{
    ++mediaChecks;
    if (!mediaWorks)
        reason = "no decoder";
    return mediaWorks;
}

TitleFixture::TitleFixture()
{
    std::filesystem::create_directories(TitleFolder() + "/Launcher");
    std::filesystem::create_directories(DataFolder());
    std::filesystem::create_directories(RuntimeFolder());
    Platform::SetApplicationDataOverride(DataFolder());
    // The value is copied at once because the setenv() below may invalidate the pointer. The flag
    // keeps "was unset" apart from "was set but empty".
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        m_savedRuntime = old;
        m_hadRuntime = true;
    }
    setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
    RegisterStorageFactories();
}

TitleFixture::~TitleFixture()
{
    Platform::SetApplicationDataOverride(std::string());
    if (m_hadRuntime)
        setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

std::string TitleFixture::UserDataFile(const std::string& appName) const
{
    return DataFolder() + "/KOLVO Company/" + appName + "/UserData.ini";
}

void TitleFixture::WriteSettings(const std::string& text)
{
    WriteFile(TitleFolder() + "/Launcher/Launcher.ini", text);
}

// The word goes into the texts to mark their language. The agreement has a bare "\n", so that a
// test can see it turned into "\r\n".
void TitleFixture::AddLanguage(
    const std::string& code, const std::string& word, const std::map<std::string, std::string>& extra)
{
    std::string folder = TitleFolder() + "/Launcher/" + code;
    std::filesystem::create_directories(folder);
    WriteTable(folder + "/App.loc", { { "Name", "Title " + word }, { "EULA", "Agreement " + word + "\nsecond line" } });
    std::map<std::string, std::string> table {
        { "OK", "OK " + word },
        { "CANCEL", "Cancel " + word },
        { "SELECTLANG", "Choose " + word },
        { "ACCEPT", "Accept " + word },
        { "DECLINE", "Decline " + word },
        { "MESSAGEBOX_CAPTION", "Setup of %s " + word },
        { "INSTALL_FAIL", "%s failed " + word + " (%s)" },
        { "ALREADY_RUNNING", "%s runs " + word },
        { "LANGUAGE NAME IN ENGLISH", code + " in English" },
    };
    // Extra entries go in last and replace a standard text of the same key.
    for (const auto& [key, text] : extra)
        table[key] = text;
    WriteTable(folder + "/Launcher.loc", table);
}

RefPointer<Directory> TitleFixture::OpenTitleFolder() const
{
    return GetStorageRoot()->OpenDirectory(NativeToStoragePath(String::FromUtf8(TitleFolder())), false);
}

// "[PC]" is left empty so that the values are found in "[Common]".
std::string StandardSettings(const std::string& extra)
{
    return "[PC]\r\n\r\n[Common]\r\nAppName=Demo\r\nExe=Player.exe\r\nCmdLine=Start.ini\r\n" + extra;
}

} // namespace KOLVO::Testing
