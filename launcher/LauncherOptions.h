#pragma once

#include <string>
#include <vector>

namespace KOLVO {

// The launcher's command line.
struct LauncherOptions {
    // No display: the dialogs take their answers from the command line.
    bool headless { false };
    // The answers: a language code or "cancel"; "accept" or "decline".
    std::string languageAnswer;
    std::string agreementAnswer;
    // Application data for the launcher and the player it starts.
    std::string dataFolder;
    // The folder that holds "Launcher/" and from which "Exe" is found, in
    // place of the launcher's own folder.
    std::string titleFolder;
    bool help { false };
    bool version { false };
};

// Parses argv without the program name; false with a one-line message.
bool ParseLauncherOptions(const std::vector<std::string>& arguments, LauncherOptions& options, std::string& error);

std::string LauncherUsage();

} // namespace KOLVO
