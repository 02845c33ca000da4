#pragma once

#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace KOLVO::Testing {

// A text as one word of a shell command line.
inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The pictures a run of the player wrote with --screenshots, by file name
// (the frame's number), in order; none when the folder is not there.
inline std::vector<std::pair<std::string, Image>> ReadScreenshots(const std::string& folder)
{
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::string, Image>> shots;
    for (const std::string& name : names) {
        Image image;
        EXPECT_TRUE(ReadPNG(folder + "/" + name, image)) << name;
        shots.emplace_back(name, image);
    }
    return shots;
}

} // namespace KOLVO::Testing
