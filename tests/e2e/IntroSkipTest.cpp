// The opening movie gives way to the menu at a click or at the space bar.
#include "E2ESupport.h"

#include <gtest/gtest.h>

using namespace KOLVO::Testing;

TEST(IntroSkip, AClickOrTheSpaceBarSkipsTheOpeningMovie)
{
    struct Case {
        const char* what;
        const char* input;
    };
    // The events come at frame 100, as in the walkthrough; its menu
    // reference is taken 70 frames later.
    const Case cases[] = {
        { "a click", "100 move 320 240\n103 down 320 240\n105 up 320 240\n" },
        // A key gives its press and the character it types, as a keyboard does.
        { "the space bar", "100 key 57\n100 char 32\n" },
    };
    // The logo, which only the menu shows, in the half-size reference.
    const uint32_t left = 60, top = 10, width = 200, height = 48;
    Image menu;
    ASSERT_TRUE(ReadPNG(SourcePath("tests/e2e/references/EN/menu.png"), menu));
    Image logo = Crop(menu, left, top, width, height);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        WriteFile(scratch / "input.txt", std::string(c.input));
        std::vector<std::string> arguments = HeadlessOptions(scratch / "data");
        arguments.insert(arguments.end(),
            { "--frames", "170", "--input", scratch / "input.txt", "--screenshot", scratch / "shot.png",
                SourcePath("examples/demo/Start.ini") });
        ProgramRun run = RunProgram("player", arguments, scratch.Path());
        ASSERT_EQ(run.status, 0) << run.output;
        Image shot;
        ASSERT_TRUE(ReadPNG(scratch / "shot.png", shot));
        EXPECT_TRUE(ImagesMatch(Crop(Halve(shot), left, top, width, height), logo, "intro-skipped-logo", 16));
    }
}
