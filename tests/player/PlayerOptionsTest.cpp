/*
 * Checks how the player's command line is read, by parsing argument lists and comparing the
 * options filled in or the error text. Options come first and the start script last; a line
 * without a script can still be accepted, but --check needs one. Each call of Parse fills a new
 * set of options, so nothing carries over from one list to the next.
 */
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
    // A value is the argument after its option, so "120" goes with --frames, and "Start.ini" is
    // left over as the start script.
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

TEST(PlayerOptions, WithoutAStartScriptTheLibraryOpens)
{
    Parsed bare = Parse({ "--data-dir", "d", "--media", "m" });
    ASSERT_TRUE(bare.ok) << bare.error;
    EXPECT_TRUE(bare.options.startScript.empty());
    EXPECT_EQ(bare.options.mediaFolder, "m");
    Parsed list = Parse({ "--list" });
    ASSERT_TRUE(list.ok) << list.error;
    EXPECT_TRUE(list.options.list);
    Parsed add = Parse({ "--add", "Title.iso" });
    ASSERT_TRUE(add.ok) << add.error;
    EXPECT_EQ(add.options.addPath, "Title.iso");
}

TEST(PlayerOptions, BadCommandLinesSayWhy)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The scale is tried on both sides of its range of 1 to 16: 0 fails as not positive, 99 as too
    // large.
    const Case cases[] = {
        { { "--check" }, "--check needs a start script" },
        { { "--bogus", "Start.ini" }, "unknown option --bogus" },
        { { "--frames" }, "--frames needs a value" },
        { { "--audio-out" }, "--audio-out needs a value" },
        { { "--frames", "ten", "Start.ini" }, "positive number" },
        { { "--frames", "0", "Start.ini" }, "positive number" },
        { { "--scale", "0", "Start.ini" }, "positive number" },
        { { "--scale", "99", "Start.ini" }, "--scale takes 1 to 16, not '99'" },
        { { "Start.ini", "--headless" }, "must be the last argument" },
        // Whatever looks like an option is named as one, never taken for the
        // start script, wherever it stands.
        { { "-x", "Start.ini" }, "unknown option -x" },
        { { "--fulscreen" }, "unknown option --fulscreen" },
        { { "-fw" }, "unknown option -fw" },
        { { "--filter", "cubic", "Start.ini" }, "nearest or linear, not 'cubic'" },
        { { "--filter" }, "--filter needs a value" },
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.arguments);
        EXPECT_FALSE(p.ok);
        // The message is looked for as a part of the error, so the text around it may differ.
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
    }
}

TEST(PlayerOptions, HelpAndVersionNeedNoScript)
{
    // For help only the flag is looked at; for version the parse must succeed as well.
    for (const char* help : { "--help", "-h" })
        EXPECT_TRUE(Parse({ help }).options.help) << help;
    for (const char* version : { "--version", "-V" }) {
        Parsed p = Parse({ version });
        EXPECT_TRUE(p.ok && p.options.version) << version;
    }
}

TEST(PlayerOptions, ShortFormsAndTheScaledPicture)
{
    Parsed p = Parse({ "-f", "--filter", "linear", "--integer-scale", "Title" });
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.run.fullscreen, 1);
    EXPECT_TRUE(p.options.run.LinearFilter());
    EXPECT_TRUE(p.options.run.WholeScales());
    EXPECT_EQ(p.options.startScript, "Title");

    // Without either scale option the filter decides: linear gives up whole-number scales, and the
    // default filter keeps them. --integer-scale overrides that for linear above, and
    // --no-integer-scale does so for the default below.
    p = Parse({ "-f", "-w", "--filter", "linear", "Title" });
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.run.fullscreen, 0) << "the last of -f and -w wins";
    EXPECT_FALSE(p.options.run.WholeScales()) << "a smoothed picture fills the window unless asked";

    p = Parse({ "--no-integer-scale", "Title" });
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_FALSE(p.options.run.LinearFilter());
    EXPECT_FALSE(p.options.run.WholeScales());
    EXPECT_TRUE(Parse({ "Title" }).options.run.WholeScales()) << "sharp whole-number scales by default";

    // "--" ends the options, for a start script whose name starts with a dash.
    p = Parse({ "-w", "--", "-odd.ini" });
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.startScript, "-odd.ini");
}
