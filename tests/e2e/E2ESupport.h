#pragma once

#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace KOLVO::Testing {

// What a finished program left behind: its exit code (-1 when a signal ended
// it) and what it wrote on standard output and standard error together.
struct ProgramRun {
    int status { -1 };
    std::string output;
};

// Runs a program of this build's bin folder with the tests' fonts and no
// display, and waits for it. Its output is logged in the scratch folder,
// and its single-instance locks live there too, so that runs in different
// scratch folders never see each other as copies of the same title.
ProgramRun RunProgram(const std::string& name, const std::vector<std::string>& arguments, const std::string& scratch);

// Starts it without waiting; the caller ends it with StopProgram.
pid_t StartProgram(const std::string& name, const std::vector<std::string>& arguments, const std::string& scratch);
// Ends a program started above (if it still runs) and returns its exit code.
int StopProgram(pid_t pid);
bool IsRunning(pid_t pid);

// Makes the demo's disc images as `make demo-iso` does, in the folder: the
// ISO image and the .cue sheet of its raw copy; empty when that fails.
// launcherSettings, when given, is the disc's Launcher/Launcher.ini.
std::vector<std::string> MakeDemoImages(const std::string& folder, const std::string& launcherSettings = std::string());

// The player's options for a repeatable headless run.
std::vector<std::string> HeadlessOptions(const std::string& dataFolder);

// A place in the demo's walkthrough: the frame at which a screen shows.
struct WalkthroughScreen {
    uint64_t frame { 0 };
    std::string name;
};
std::vector<WalkthroughScreen> WalkthroughScreens();
// The walkthrough's events before a frame, as an input file.
void WriteWalkthroughUntil(uint64_t frame, const std::string& path);
// The frame of the walkthrough's last event.
uint64_t WalkthroughEnd();

// The screenshots a run wrote into a folder (one per changed frame), by frame.
std::map<uint64_t, std::string> Screenshots(const std::string& folder);
// The newest screenshot at or before a frame; empty when there is none.
std::string ShotAt(const std::map<uint64_t, std::string>& shots, uint64_t frame);

// A reference picture's file name for a screen: lower case, blanks as '-'.
std::string ReferenceName(const std::string& screen);

// The picture halved in both directions, each pixel the mean of four: the
// references are kept at that size, and the mean hides nothing that a
// reader of the screen would see.
Image Halve(const Image& image);
Image Crop(const Image& image, uint32_t left, uint32_t top, uint32_t width, uint32_t height);

// Set KOLVO_UPDATE_REFERENCES=1 to write the pictures a run makes as the new
// references instead of comparing with them.
bool UpdatingReferences();
// Writes a new reference picture, making its folder.
bool WriteReference(const std::string& path, const Image& image);

} // namespace KOLVO::Testing
