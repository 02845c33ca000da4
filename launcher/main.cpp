// The launcher's entry: options, then the start-up of the title.
#include "CNewLauncherApp.h"
#include "LauncherOptions.h"
#include "LauncherSystem.h"
#include "dialogs/HeadlessDialogToolkit.h"

#include "core/ObjectRegistry.h"
#include "core/Platform.h"
#include "core/Trace.h"
#include "storage/Folders.h"
#include "storage/RootDirectory.h"
#include "storage/StorageRegistration.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

using namespace KOLVO;

namespace {

constexpr const char* kVersion = KOLVO_VERSION;

// Works on the text of the path, so ".." steps collapse without following symbolic links: from
// /games, "a/../b" becomes "/games/b".
std::string AbsoluteFolder(const std::string& folder)
{
    std::error_code ignored;
    return std::filesystem::absolute(folder, ignored).lexically_normal().string();
}

// Null when the path has no storage form, no storage root exists or the folder does not open;
// InitInstance then receives that null.
RefPointer<Directory> ProgramFolder(const LauncherOptions& options)
{
    if (options.titleFolder.empty())
        return GetFolder(kFolderProgram);
    std::string native = AbsoluteFolder(options.titleFolder);
    // Normalizing keeps a trailing slash, so "/games/title/" is cut to "/games/title"; the size
    // test leaves the root "/" whole.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    String storage = NativeToStoragePath(String::FromUtf8(native));
    RefPointer<RootDirectory> root = GetStorageRoot();
    if (storage.IsEmpty() || !root)
        return nullptr;
    return root->OpenDirectory(storage, false);
}

// Returns the exit status: 2 for options that do not parse, 1 for a failed run, and 0 for help,
// version, a start or a plain cancel.
int RunLauncher(int argc, char** argv)
{
    LauncherOptions options;
    std::string problem;
    if (!ParseLauncherOptions(std::vector<std::string>(argv + 1, argv + argc), options, problem)) {
        std::fprintf(stderr, "launcher: %s\n", problem.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(LauncherUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("launcher %s\n", kVersion);
        return 0;
    }

    SetTraceMode(kTraceOff);
    std::string dataFolder;
    if (!options.dataFolder.empty()) {
        // Made absolute because the path is also handed on when programs are started, and a
        // relative one would change meaning with the working folder. A failure to create it is not
        // reported here.
        dataFolder = AbsoluteFolder(options.dataFolder);
        std::error_code ignored;
        std::filesystem::create_directories(dataFolder, ignored);
        Platform::SetApplicationDataOverride(dataFolder);
    }
    RegisterStorageFactories();

    std::unique_ptr<DialogToolkit> toolkit;
    // Borrowed view of the headless toolkit, which toolkit owns; stays null in a windowed run and
    // must not be used after toolkit.reset().
    HeadlessDialogToolkit* answers = nullptr;
    if (options.headless) {
        auto headless = std::make_unique<HeadlessDialogToolkit>(
            String::FromUtf8(options.languageAnswer), String::FromUtf8(options.agreementAnswer));
        answers = headless.get();
        toolkit = std::move(headless);
    } else
        toolkit = CreateWindowDialogToolkit("launcher");
    NativeLauncherSystem system(options.headless, dataFolder);

    int status;
    {
        // The block ends the application's life before the toolkit it refers to is destroyed and
        // the object registry is cleared; keep that order.
        CNewLauncherApp app(*toolkit, system);
        // The temporary RefPointer holds the folder until InitInstance returns.
        CNewLauncherApp::Outcome outcome = app.InitInstance(ProgramFolder(options).Get());
        switch (outcome) {
        case CNewLauncherApp::Outcome::Started:
        case CNewLauncherApp::Outcome::Cancelled:
            // An unattended run whose answer could not be given failed, and
            // so did a dialog that could not be shown.
            if (!toolkit->Unavailable().empty()) {
                std::fprintf(stderr, "launcher: %s\n", toolkit->Unavailable().c_str());
                status = 1;
            } else
                status = answers && answers->HadWrongAnswer() ? 1 : 0;
            break;
        default:
            // The remaining outcomes are failures that the application describes itself.
            std::fprintf(stderr, "launcher: %s\n", app.Problem().ToUtf8().c_str());
            status = 1;
            break;
        }
    }
    toolkit.reset();
    ObjectRegistry::Instance().Clear();
    return status;
}

} // namespace

// Keeps exceptions from leaving the program: they end as a fixed message, which needs no
// formatting, and status 1.
int main(int argc, char** argv)
{
    try {
        return RunLauncher(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("launcher: out of memory\n", stderr);
    } catch (...) {
        std::fputs("launcher: unexpected failure\n", stderr);
    }
    return 1;
}
