#pragma once

#include <string>
#include <vector>

namespace KOLVO {

// The program of that name beside this program, else in an absolute folder
// of PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// Starts the program arguments[0] with the arguments, never through a
// shell, in the folder (the current one when empty), with only the three
// standard descriptors; dataFolder, when set, becomes its application-data
// folder. With wait, waits for it to end. False when it cannot be started
// or the wait fails.
bool StartProcess(
    const std::vector<std::string>& arguments, const std::string& folder, const std::string& dataFolder, bool wait);

} // namespace KOLVO
