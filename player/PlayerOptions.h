#pragma once

#include "app/RunSettings.h"

#include <string>
#include <vector>

namespace KOLVO {

// The player's command line: options first, the start script last (the
// original expects the start script as the last argument).
struct PlayerOptions {
    RunSettings run;
    std::string startScript;
    std::string dataFolder;
    bool help { false };
    bool version { false };
    bool trace { false };
    // The title library: print it, add a title to it; the folder whose
    // folders stand for mounted discs (for tests).
    bool list { false };
    std::string addPath;
    std::string mediaFolder;
};

// Parses argv (without the program name). On failure returns false and sets
// error to a one-line message.
bool ParsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error);

// The --help text.
std::string PlayerUsage();

} // namespace KOLVO
