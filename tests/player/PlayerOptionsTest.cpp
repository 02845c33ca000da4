#include "PlayerOptions.h"

#include <gtest/gtest.h>

using namespace KOLVO;

namespace {

struct Parsed {
    bool ok;
    PlayerOptions options;
    std::string error;
};

Parsed Parse(std::vector<std::string> arguments)
{
    Parsed p;
    p.ok = ParsePlayerOptions(arguments, p.options, p.error);
    return p;
}

} // namespace

TEST(PlayerOptions, OptionsBeforeTheStartScript)
{
    Parsed p = Parse({ "--headless", "--fixed-clock", "--frames", "120", "--data-dir", "d", "--input", "in.txt",
        "--screenshot", "s.png", "--windowed", "--scale", "2", "--audio-out", "out.wav", "Start.ini" });
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.run.headless);
    EXPECT_TRUE(p.options.run.fixedClock);
    EXPECT_EQ(p.options.run.frames, 120u);
    EXPECT_EQ(p.options.dataFolder, "d");
    EXPECT_EQ(p.options.run.inputFile, "in.txt");
    EXPECT_EQ(p.options.run.screenshotFile, "s.png");
    EXPECT_EQ(p.options.run.fullscreen, 0);
    EXPECT_EQ(p.options.run.scale, 2);
    EXPECT_EQ(p.options.run.audioOutFile, "out.wav");
    EXPECT_EQ(p.options.startScript, "Start.ini");
}

TEST(PlayerOptions, BadCommandLinesSayWhy)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        { {}, "no start script" },
        { { "--bogus", "Start.ini" }, "unknown option --bogus" },
        { { "--frames" }, "--frames needs a value" },
        { { "--audio-out" }, "--audio-out needs a value" },
        { { "--frames", "ten", "Start.ini" }, "positive number" },
        { { "--frames", "0", "Start.ini" }, "positive number" },
        { { "--scale", "99", "Start.ini" }, "positive number" },
        { { "Start.ini", "--headless" }, "must be the last argument" },
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.arguments);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
    }
}

TEST(PlayerOptions, HelpAndVersionNeedNoScript)
{
    EXPECT_TRUE(Parse({ "--help" }).options.help);
    EXPECT_TRUE(Parse({ "--version" }).ok);
}
