/*
 * Gives the end-to-end tests what they share: running the built programs, reading the walkthrough
 * files, finding and reshaping screenshots, and building the demo's disc images. A program is
 * forked with a filtered environment and its output goes to a numbered log in the caller's scratch
 * folder; RunProgram waits and then reads that log, while StartProgram returns at once with the
 * process number. Screenshots are keyed by frame number, and ShotAt relies on that order to find
 * the picture showing at a given frame.
 */
#include "E2ESupport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace KOLVO::Testing {

namespace {

// Text renders the same on every machine when fontconfig sees only the
// fonts the tests name.
std::string FontConfigFile()
{
    static const std::string file = [] {
        std::string folder = BinaryPath("tests/e2e/fontconfig");
        std::string conf = folder + "/fonts.conf";
        fs::create_directories(folder);
        // Tests run in parallel processes: each writes its own copy and
        // renames it over the shared one, so no reader sees half a file.
        std::string own = conf + "." + std::to_string(getpid());
        WriteFile(own,
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
            "  <cachedir>"
                + folder + "/cache</cachedir>\n"
                + "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
                  "</fontconfig>\n");
        fs::rename(own, conf);
        return conf;
    }();
    return file;
}

// The environment of a program: this one's, with the tests' fonts, no
// display and the single-instance locks in a folder of the caller's.
std::vector<std::string> Environment(const std::string& runtimeFolder)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        // An inherited entry has to go before its replacement is added, since with two of one name
        // a program may see the old one.
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "FONTCONFIG_FILE" && name != "XDG_RUNTIME_DIR")
            entries.push_back(text);
    }
    entries.push_back("FONTCONFIG_FILE=" + FontConfigFile());
    entries.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
    return entries;
}

std::string ProgramPath(const std::string& name)
{
    return BinaryPath("bin/" + name);
}

pid_t Spawn(const std::string& name, const std::vector<std::string>& arguments, const std::string& runtimeFolder,
    const std::string& log)
{
    fs::create_directories(runtimeFolder);
    std::string program = ProgramPath(name);
    std::vector<std::string> environment = Environment(runtimeFolder);
    // argv and envp only point into these strings, so program, arguments and environment must stay
    // unchanged until execve.
    std::vector<char*> argv { program.data() };
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    // The child makes only plain system calls. Everything that allocates is done before the fork,
    // because a lock held by another thread at that moment would stay locked in the child.
    if (pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        execve(program.c_str(), argv.data(), envp.data());
        // _exit skips the exit handlers and the stdio buffers copied from the test; 127 is the
        // shell's code for a command that was not found.
        _exit(127);
    }
    return pid;
}

// A signal that interrupts the wait is no result, so it waits again. A program killed by a signal
// gives -1, which no exit code can be, as those run from 0 to 255.
int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string NewLogName(const std::string& folder, const std::string& name)
{
    static std::atomic<int> counter { 0 };
    return folder + "/" + name + "-" + std::to_string(counter++) + ".log";
}

} // namespace

ProgramRun RunProgram(const std::string& name, const std::vector<std::string>& arguments, const std::string& scratch)
{
    std::string log = NewLogName(scratch, name);
    ProgramRun run;
    pid_t pid = Spawn(name, arguments, scratch + "/runtime", log);
    if (pid < 0)
        return run;
    run.status = WaitFor(pid);
    run.output = ReadText(log);
    return run;
}

pid_t StartProgram(const std::string& name, const std::vector<std::string>& arguments, const std::string& scratch)
{
    return Spawn(name, arguments, scratch + "/runtime", NewLogName(scratch, name));
}

int StopProgram(pid_t pid)
{
    if (IsRunning(pid))
        kill(pid, SIGTERM);
    return WaitFor(pid);
}

bool IsRunning(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

std::vector<std::string> HeadlessOptions(const std::string& dataFolder)
{
    return { "--headless", "--fixed-clock", "--data-dir", dataFolder };
}

std::vector<WalkthroughScreen> WalkthroughScreens()
{
    std::vector<WalkthroughScreen> screens;
    std::istringstream lines(ReadText(SourcePath("examples/demo/walkthrough-screens.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        WalkthroughScreen screen;
        if (!(words >> screen.frame))
            continue;
        // The name is the rest of the line, spaces included: "120 Main menu" gives frame 120 and
        // "Main menu".
        std::getline(words >> std::ws, screen.name);
        screens.push_back(screen);
    }
    return screens;
}

void WriteWalkthroughUntil(uint64_t frame, const std::string& path)
{
    std::istringstream lines(ReadText(SourcePath("examples/demo/walkthrough.txt")));
    std::string line;
    std::string kept;
    while (std::getline(lines, line)) {
        uint64_t at = 0;
        // Strictly before: with frame 105 a line for 103 stays and one for 105 goes, as does a
        // line without a number.
        if (std::istringstream(line) >> at && at < frame)
            kept += line + "\n";
    }
    WriteFile(path, kept);
}

uint64_t WalkthroughEnd()
{
    std::istringstream lines(ReadText(SourcePath("examples/demo/walkthrough.txt")));
    std::string line;
    uint64_t last = 0;
    while (std::getline(lines, line)) {
        uint64_t at = 0;
        if (std::istringstream(line) >> at)
            last = std::max(last, at);
    }
    return last;
}

std::map<uint64_t, std::string> Screenshots(const std::string& folder)
{
    std::map<uint64_t, std::string> shots;
    // With an error code a missing folder gives an empty map instead of an exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string stem = entry.path().stem().string();
        // stoull throws on a name without leading digits and would take "12a" as 12, so only names
        // made wholly of digits pass; "000019.png" is frame 19.
        if (entry.path().extension() != ".png" || stem.empty()
            || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        shots[std::stoull(stem)] = entry.path().string();
    }
    return shots;
}

std::string ShotAt(const std::map<uint64_t, std::string>& shots, uint64_t frame)
{
    // Finds the first picture after the frame and steps back one. With pictures at 10 and 40,
    // frame 19 gives 10, frame 40 gives 40, and frame 5 gives an empty string.
    auto after = shots.upper_bound(frame);
    if (after == shots.begin())
        return std::string();
    return std::prev(after)->second;
}

// "Main Menu (2)" becomes "main-menu-2". Other characters, hyphens too, are dropped, so screen
// names must differ in more than punctuation.
std::string ReferenceName(const std::string& screen)
{
    std::string name;
    for (char c : screen) {
        if (c == ' ')
            name += '-';
        else if (c >= 'A' && c <= 'Z')
            name += char(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            name += c;
    }
    return name;
}

Image Halve(const Image& image)
{
    // Halving rounds down, so an odd last row or column is left out and 2 * x + 1 stays inside.
    Image half(image.width / 2, image.height / 2);
    for (uint32_t y = 0; y < half.height; ++y)
        for (uint32_t x = 0; x < half.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = image.At(2 * x, 2 * y)[c] + image.At(2 * x + 1, 2 * y)[c] + image.At(2 * x, 2 * y + 1)[c]
                    + image.At(2 * x + 1, 2 * y + 1)[c];
                // Adding 2 rounds to the nearest: a sum of 43 gives 11, not 10, and the largest,
                // 1020, still gives 255.
                half.At(x, y)[c] = uint8_t((sum + 2) / 4);
            }
    return half;
}

Image Crop(const Image& image, uint32_t left, uint32_t top, uint32_t width, uint32_t height)
{
    // The part keeps the size asked for; pixels beyond the image's edge stay as a new Image has
    // them.
    Image part(width, height);
    for (uint32_t y = 0; y < height && top + y < image.height; ++y)
        for (uint32_t x = 0; x < width && left + x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                part.At(x, y)[c] = image.At(left + x, top + y)[c];
    return part;
}

bool UpdatingReferences()
{
    const char* update = std::getenv("KOLVO_UPDATE_REFERENCES");
    return update && std::string(update) == "1";
}

bool WriteReference(const std::string& path, const Image& image)
{
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    return WritePNG(path, image);
}

std::vector<std::string> MakeDemoImages(const std::string& folder, const std::string& launcherSettings)
{
    std::string command = "bash " + SourcePath("scripts/demo-iso.sh") + " " + BinaryPath("bin") + " "
        + SourcePath("examples/demo") + " '" + folder + "'";
    if (!launcherSettings.empty())
        command += " '" + launcherSettings + "'";
    // The shell opens the log beside the folder before the script starts, so the folder's parent
    // must exist.
    std::string log = folder + ".log";
    int status = std::system((command + " >'" + log + "' 2>&1").c_str());
    std::vector<std::string> images { folder + "/KOLVO_DEMO.iso", folder + "/KOLVO_DEMO.cue" };
    if (status != 0 || !std::filesystem::exists(images[0]) || !std::filesystem::exists(images[1])) {
        ADD_FAILURE() << "scripts/demo-iso.sh failed:\n" << ReadText(log);
        // ADD_FAILURE marks the test failed but does not leave it, so callers must check for two
        // paths before using them.
        return {};
    }
    return images;
}

} // namespace KOLVO::Testing
