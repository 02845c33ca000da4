#include "ProgramSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace KOLVO::Testing {
namespace {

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

struct PlayerRun {
    int code { -1 };
    std::vector<std::string> errors;
    std::string out;
};

// The player on a title without screens, its media libraries changed by a
// preloaded library and the environment before it. The preloaded library
// comes ahead of the sanitizers' runtime; the single-instance lock lives in
// the test's folder.
PlayerRun PlayWith(const std::string& library, const std::string& environment)
{
    TempFolder folder;
    WriteFile(folder / "Start.ini", "[App]\nProductName = Media\nGraph = G\n");
    std::filesystem::create_directories(folder / "runtime");
    std::string command = "XDG_RUNTIME_DIR=" + Quoted(folder / "runtime") + " " + environment
        + " ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + Quoted(BinaryPath("lib/" + library)) + " "
        + Quoted(BinaryPath("bin/player")) + " --headless --fixed-clock --frames 5 --data-dir "
        + Quoted(folder / "data") + " " + Quoted(folder / "Start.ini") + " >" + Quoted(folder / "out") + " 2>"
        + Quoted(folder / "err");
    PlayerRun run;
    int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = Lines(ReadText(folder / "err"));
    run.out = ReadText(folder / "out");
    return run;
}

// Media libraries that cannot start keep the player from starting: one line
// says why, and the exit code is 1.
TEST(MediaProgramTest, APlayerWhoseMediaCannotStartEndsWithOneLine)
{
    PlayerRun run = PlayWith("libkolvo_old_ffmpeg.so", "");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.errors,
        std::vector<std::string> { "player: The media service could not start: FFmpeg is older than version 4" });
    EXPECT_EQ(run.out, "");
}

// Every sound decoder a title may need is asked for at start-up, those that
// no encoder can make a test file for among them: libraries without one keep
// the player from starting.
TEST(MediaProgramTest, APlayerWithoutADecoderTitlesUseDoesNotStart)
{
    const char* decoders[] = { "adpcm_ima_qt", "mace3", "mace6", "qdm2", "pcm_s8", "pcm_u8", "pcm_s16be", "pcm_s16le",
        "pcm_mulaw", "pcm_alaw" };
    for (const char* decoder : decoders) {
        SCOPED_TRACE(decoder);
        PlayerRun run = PlayWith("libkolvo_ffmpeg_without.so", std::string("HIDDEN_DECODER=") + decoder);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.errors,
            std::vector<std::string> {
                std::string("player: The media service could not start: FFmpeg lacks the ") + decoder + " decoder" });
    }
}

} // namespace
} // namespace KOLVO::Testing
