#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace KOLVO::Testing {
namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Media libraries that cannot start keep the player from starting: one line
// says why, and the exit code is 1.
TEST(MediaProgramTest, APlayerWhoseMediaCannotStartEndsWithOneLine)
{
    TempFolder folder;
    WriteFile(folder / "Start.ini", "[App]\nProductName = Media\nGraph = G\n");
    // The preloaded library comes ahead of the sanitizers' runtime.
    // Its single-instance lock lives in the test's folder.
    std::filesystem::create_directories(folder / "runtime");
    std::string command = "XDG_RUNTIME_DIR=" + Quoted(folder / "runtime")
        + " ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + Quoted(BinaryPath("lib/libkolvo_old_ffmpeg.so")) + " "
        + Quoted(BinaryPath("bin/player")) + " --headless --fixed-clock --frames 5 --data-dir "
        + Quoted(folder / "data") + " " + Quoted(folder / "Start.ini") + " >" + Quoted(folder / "out") + " 2>"
        + Quoted(folder / "err");
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::vector<std::string> lines = Lines(ReadText(folder / "err"));
    ASSERT_EQ(lines.size(), 1u) << ReadText(folder / "err");
    EXPECT_EQ(lines[0], "player: The media service could not start: FFmpeg is older than version 4");
    EXPECT_EQ(ReadText(folder / "out"), "");
}

} // namespace
} // namespace KOLVO::Testing
