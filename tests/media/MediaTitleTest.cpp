#include "ProgramSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace KOLVO::Testing {
namespace {

// The media test title played headless on a fixed clock: a full-screen
// movie skipped at frame 30, then a screen with a movie control, a sound
// control and a marker that the movie's end shows.
class MediaTitleTest : public ::testing::Test {
protected:
    struct Run {
        int code { -1 };
        std::string errors;
        // Every frame whose picture changed, by name.
        std::vector<std::pair<std::string, Image>> frames;
        Image last;
    };

    Run Play(const std::string& input)
    {
        TempFolder folder;
        WriteFile(folder / "input.txt", input);
        // The title's single-instance lock lives in a folder of this run, so
        // runs elsewhere on the machine do not meet it.
        std::filesystem::create_directories(folder / "runtime");
        std::string command = "XDG_RUNTIME_DIR=" + Quoted(folder / "runtime") + " timeout 120 "
            + Quoted(BinaryPath("bin/player")) + " --headless --fixed-clock --frames 280 --input "
            + Quoted(folder / "input.txt") + " --data-dir " + Quoted(folder / "data") + " --screenshots "
            + Quoted(folder / "shots") + " --screenshot " + Quoted(folder / "last.png") + " "
            + Quoted(SourcePath("tests/titles/Media/Start.ini")) + " 2>" + Quoted(folder / "err");
        Run run;
        int status = std::system(command.c_str());
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = ReadText(folder / "err");
        run.frames = ReadScreenshots(folder / "shots");
        EXPECT_TRUE(ReadPNG(folder / "last.png", run.last));
        return run;
    }

    static const Image* Frame(const Run& run, const std::string& name)
    {
        for (const auto& frame : run.frames)
            if (frame.first == name)
                return &frame.second;
        return nullptr;
    }

    static std::string Reference(const std::string& name) { return SourcePath("tests/titles/Media/reference/" + name); }
};

TEST_F(MediaTitleTest, EveryRunShowsTheSameFramesAndTheyMatchTheReferences)
{
    struct Case {
        const char* how;
        const char* input;
        // The first frame of the screen after the skip.
        const char* screen;
    };
    const Case cases[] = {
        { "click", "30 move 80 60\n30 down 80 60\n31 up 80 60\n", "000032.png" },
        { "space", "30 char 32\n", "000031.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Run first = Play(c.input);
        ASSERT_EQ(first.code, 0) << first.errors;
        Run second = Play(c.input);
        ASSERT_EQ(second.code, 0) << second.errors;
        ASSERT_EQ(first.frames.size(), second.frames.size());
        for (size_t i = 0; i < first.frames.size(); ++i) {
            EXPECT_EQ(first.frames[i].first, second.frames[i].first);
            EXPECT_TRUE(ImagesMatch(second.frames[i].second, first.frames[i].second,
                std::string("media-") + c.how + "-" + first.frames[i].first));
        }

        // The full-screen movie's second picture, stretched over the window.
        const Image* intro = Frame(first, "000019.png");
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(ImageMatchesFile(*intro, Reference("intro.png"), std::string("media-intro-") + c.how));
        // Skipped: the screen comes at once, not after the movie's second.
        EXPECT_NE(Frame(first, c.screen), nullptr);
        // At the end the marker shows and the film holds its last picture.
        EXPECT_TRUE(ImageMatchesFile(first.last, Reference("end.png"), std::string("media-end-") + c.how));
    }
}

TEST_F(MediaTitleTest, TheMovieControlPlaysItsSequence)
{
    Run run = Play("30 move 80 60\n30 down 80 60\n31 up 80 60\n");
    ASSERT_EQ(run.code, 0) << run.errors;
    // Nine tenths of a second into the first movie of the control.
    const Image* middle = Frame(run, "000121.png");
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(ImageMatchesFile(*middle, Reference("film.png"), "media-film"));
    // Into the second movie, and the marker not yet shown: the two movies
    // play as one sequence that ends once.
    const Image* second = Frame(run, "000191.png");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(ImageMatchesFile(*second, Reference("second.png"), "media-second"));
}

} // namespace
} // namespace KOLVO::Testing
