// The player's entry: options, then the application and its delegate.
#include "PlayerOptions.h"
#include "ScrappApplicationDelegate.h"
#include "ScriptClasses.h"
#include "app/Application.h"
#include "app/FailedSaves.h"
#include "app/FailureLine.h"
#include "check/TitleCheck.h"
#include "core/Clock.h"
#include "core/ObjectRegistry.h"
#include "core/OutOfMemory.h"
#include "core/Platform.h"
#include "core/Thread.h"
#include "core/Trace.h"
#include "messenger/MessengerFactory.h"
#include "storage/Folders.h"
#include "storage/StorageRegistration.h"
#include "titles/LibraryCommands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

constexpr const char* kVersion = KOLVO_VERSION;

// Lists the title's problems without playing it; 0 when there are none.
int CheckTitle(const std::string& startScript)
{
    RegisterStorageFactories();
    RegisterMessengerFactory();
    RegisterScriptClasses();
    size_t count = 0;
    size_t warnings = 0;
    {
        TitleCheck check;
        check.Check(String::FromUtf8(startScript));
        for (const TitleProblem& problem : check.Problems()) {
            ++(problem.warning ? warnings : count);
            std::printf("%s\n", FormatTitleProblem(problem).c_str());
        }
    }
    ObjectRegistry::Instance().Clear();
    std::string summary = count == 0 ? "no problems" : std::to_string(count) + (count == 1 ? " problem" : " problems");
    if (warnings)
        summary += ", " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    std::printf("%s: %s found\n", startScript.c_str(), summary.c_str());
    return count == 0 ? 0 : 1;
}

int RunPlayer(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    PlayerOptions options;
    std::string problem;
    if (!ParsePlayerOptions(arguments, options, problem)) {
        std::fprintf(stderr, "player: %s\n", problem.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(PlayerUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("player %s\n", kVersion);
        return 0;
    }

    SetTraceMode(options.trace ? (kTraceDebugger | kTraceFile) : kTraceOff);
    std::string dataFolder;
    if (!options.dataFolder.empty()) {
        std::error_code ignored;
        std::filesystem::path folder = std::filesystem::absolute(options.dataFolder, ignored);
        std::filesystem::create_directories(folder, ignored);
        dataFolder = folder.lexically_normal().string();
        Platform::SetApplicationDataOverride(dataFolder);
        ResetTraceLog();
    }
    if (options.trace) {
        // The maker's folder holds the trace file; made now, the file has
        // every line of the run, not only those after the title's start.
        std::error_code ignored;
        std::filesystem::create_directories(Platform::ApplicationDataFolder() + "/KOLVO Company", ignored);
    }
    if (!options.mediaFolder.empty())
        SetRemovableMediaOverride(std::filesystem::absolute(options.mediaFolder).lexically_normal().string());
    if (options.list || !options.addPath.empty() || options.startScript.empty()) {
        RegisterStorageFactories();
        int status;
        if (options.list)
            status = ListLibrary();
        else if (!options.addPath.empty())
            status = AddToLibrary(options.addPath);
        else
            status = ShowLibrary(LibraryPlayerOptions(arguments), dataFolder);
        ObjectRegistry::Instance().Clear();
        return status;
    }
    if (options.run.check)
        return CheckTitle(options.startScript);
    RunSettings::Current() = options.run;
    if (!options.run.discFolder.empty())
        SetDiscOverride(options.run.discFolder);
    std::unique_ptr<FixedClock> fixedClock;
    if (options.run.fixedClock) {
        fixedClock = std::make_unique<FixedClock>(0);
        SetClock(fixedClock.get());
        // The trace's times are counted on the clock the run keeps.
        ResetTraceLog();
    }

    BasicArray<String> applicationArguments;
    applicationArguments.push_back(String::FromUtf8(argv[0]));
    for (const std::string& argument : arguments)
        applicationArguments.push_back(String::FromUtf8(argument));

    bool result;
    std::string failure;
    {
        // Outlives the application, whose thread's errors hold it.
        FailureMemo memo;
        Application application(applicationArguments);
        // Errors go to the trace as they are reported, which takes them out
        // of the thread's errors; the memo keeps the line a failure shows.
        ErrorRoot& errors = CurrentErrorRoot();
        if (options.trace) {
            errors.AddHandler(&errors.TraceHandler());
            errors.AddHandler(&memo);
        }
        // A failure here leaves the title without files, which its start reports.
        RegisterStorageFactories();
        // A disc image named for the disc that cannot be read would only
        // leave the title without its disc's files.
        if (!options.run.discFolder.empty() && !CheckDiscOverride(problem)) {
            std::fprintf(stderr, "player: --disc %s: %s\n", options.run.discFolder.c_str(), problem.c_str());
            return 1;
        }
        std::string startArgument = options.startScript;
        application.SetDelegate(RefPointer<ScrappApplicationDelegate>(new ScrappApplicationDelegate([startArgument] {
            NotePlayedTitle(startArgument);
        })).Get());
        result = application.Run();
        if (!result) {
            failure = FailureLine().ToUtf8();
            if (failure.empty())
                failure = memo.Line().ToUtf8();
            std::fprintf(stderr, "player: %s\n", failure.empty() ? "the title failed" : failure.c_str());
        }
    }
    SetClock(nullptr);
    // The settings are written as the title ends; one that could not be is
    // the user's lost change, and the run failed.
    std::vector<FailedSave> failedSaves = TakeFailedSaves();
    for (const FailedSave& save : failedSaves) {
        std::string file = save.file.ToUtf8();
        // A file the failure's own line names is not told twice.
        if (failure.find("\"" + file + "\"") == std::string::npos)
            std::fprintf(stderr, "player: cannot save %s: %s\n", file.c_str(), save.reason.ToUtf8().c_str());
    }
    return result && failedSaves.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        InstallOutOfMemoryHandler();
        return RunPlayer(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("player: out of memory\n", stderr);
    } catch (...) {
        std::fputs("player: unexpected failure\n", stderr);
    }
    return 1;
}
