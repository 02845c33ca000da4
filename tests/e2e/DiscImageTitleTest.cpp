// The demo from its disc image through its own launcher, whose "Exe" names
// the original Windows program; and disc images that cannot be read end the
// player with one line saying why.
#include "E2ESupport.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

TEST(DiscImageTitle, TheLauncherOnTheImageStartsThePlayerInsideIt)
{
    TempFolder scratch;
    std::string shot = scratch / "launched.png";
    std::string input = scratch / "input.txt";
    WriteFile(input, "100 move 320 240\n103 down 320 240\n105 up 320 240\n");
    // The disc's launcher settings name the Windows program and a start
    // script relative to it, as on the original disc.
    std::string commandLine;
    for (const std::string& option : { std::string("--headless"), std::string("--fixed-clock"), std::string("--frames"),
             std::string("170"), std::string("--input"), input, std::string("--screenshot"), shot })
        commandLine += "\"" + option + "\" ";
    commandLine += "Start.ini";
    std::string settings = scratch / "Launcher.ini";
    WriteFile(settings,
        "[PC]\r\nExe=DEMO.EXE\r\nCmdLine=" + commandLine + "\r\n"
            + ReadText(SourcePath("examples/demo/Launcher/Launcher.ini")));
    std::vector<std::string> images = MakeDemoImages(scratch / "images", settings);
    ASSERT_EQ(images.size(), 2u);

    for (const std::string& image : images) {
        SCOPED_TRACE(image);
        fs::remove(shot);
        std::string data = scratch / ("data-" + fs::path(image).extension().string().substr(1));
        ProgramRun run = RunProgram("launcher",
            { "--folder", image, "--data-dir", data, "--headless", "--answer", "lang=DA", "--answer", "eula=accept" },
            scratch.Path());
        ASSERT_EQ(run.status, 0) << run.output;
        // The launcher does not wait for the player, which writes its last
        // frame when it ends.
        for (int i = 0; i < 1200 && !fs::exists(shot); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(shot)) << "the player the launcher started showed nothing";
        Image frame;
        for (int i = 0; i < 100 && !ReadPNG(shot, frame); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(ReadPNG(shot, frame));
        EXPECT_EQ(frame.width, 640u);
        std::string user = ReadText(data + "/KOLVO Company/KOLVO Demo/UserData.ini");
        EXPECT_NE(user.find("Language=DA"), std::string::npos) << user;
    }
}

TEST(DiscImageTitle, AnImageThatCannotBeReadEndsThePlayerWithOneLine)
{
    TempFolder scratch;
    std::vector<std::string> images = MakeDemoImages(scratch / "images");
    ASSERT_EQ(images.size(), 2u);
    std::vector<uint8_t> bytes = ReadFile(images[0]);
    // Cut in the middle of data.trn.
    bytes.resize(bytes.size() / 2);
    std::string cut = scratch / "Cut.iso";
    WriteFile(cut, bytes);
    std::string data = scratch / "data";

    std::string elsewhere = scratch / "Elsewhere/Start.ini";
    WriteFile(elsewhere, "[App]\r\nProductName = Elsewhere\r\nGraph = G\r\n");
    std::string fault = "The disc image \"" + cut + "\" cannot be read: ";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { cut }, "player: " + fault },
        { { cut + "/Start.ini" }, "player: " + fault },
        { { "--disc", cut, elsewhere }, "player: --disc " + cut + ": " + fault },
    };
    for (const auto& [given, prefix] : cases) {
        SCOPED_TRACE(given.front());
        std::vector<std::string> arguments = HeadlessOptions(data);
        arguments.insert(arguments.end(), given.begin(), given.end());
        ProgramRun run = RunProgram("player", arguments, scratch.Path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output.rfind(prefix, 0), 0u) << run.output;
        bool cut = run.output.find("reaches past the end of the image") != std::string::npos
            || run.output.find("lies outside the image") != std::string::npos;
        EXPECT_TRUE(cut) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
}

} // namespace
