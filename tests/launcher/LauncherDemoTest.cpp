// The demo title's launcher files start the real player on the demo title,
// with the language and agreement the launcher saved; the player then shows
// the menu in the chosen language.
#include "LauncherTestSupport.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& errors)
{
    pid_t pid = fork();
    if (pid == 0) {
        FILE* err = std::freopen(errors.c_str(), "w", stderr);
        (void)err;
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitForFile(const std::string& path)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

} // namespace

TEST(LauncherDemo, HeadlessLaunchStartsThePlayerOnTheDemo)
{
    std::string start = SourcePath("examples/demo/Start.ini");
    std::string player = BinaryPath("bin/player");
    TempFolder scratch;
    setenv("XDG_RUNTIME_DIR", scratch.Path().c_str(), 1);
    // A click skips the opening movie; the last frame shows the menu, whose
    // logo and title are the language's own.
    std::string input = scratch / "input.txt";
    WriteFile(input, "100 move 320 240\n103 down 320 240\n105 up 320 240\n");
    std::vector<std::string> playerOptions { "--headless", "--fixed-clock", "--frames", "170", "--input", input };

    // The menu as the player shows it in English, and in Danish when the
    // user settings already name the language.
    auto showMenu = [&](const std::string& name, const std::string& language) {
        std::string data = scratch / name;
        if (!language.empty())
            WriteFile(data + "/KOLVO Company/KOLVO Demo/UserData.ini", "Language=" + language + "\r\n");
        std::vector<std::string> options = playerOptions;
        std::string shot = scratch / (name + ".png");
        options.insert(options.end(), { "--data-dir", data, "--screenshot", shot, start });
        EXPECT_EQ(RunProgram(player, options, scratch / (name + ".txt")), 0) << ReadText(scratch / (name + ".txt"));
        return ReadText(shot);
    };
    std::string english = showMenu("english", "");
    std::string danish = showMenu("danish", "DA");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(danish.empty());
    ASSERT_NE(english, danish) << "the two languages look alike";

    // The demo's own launcher files, with the player of this build and an
    // absolute start script in front of the title's settings.
    std::string title = scratch / "title";
    fs::create_directories(title);
    fs::copy(SourcePath("examples/demo/Launcher"), title + "/Launcher", fs::copy_options::recursive);
    std::string shot = scratch / "launched.png";
    std::string commandLine;
    for (const std::string& option : playerOptions)
        commandLine += "\"" + option + "\" ";
    commandLine += "--screenshot \"" + shot + "\" \"" + start + "\"";
    WriteFile(title + "/Launcher/Launcher.ini",
        "[PC]\r\nExe=" + fs::relative(player, title).string() + "\r\nCmdLine=" + commandLine + "\r\n"
            + ReadText(SourcePath("examples/demo/Launcher/Launcher.ini")));

    std::string data = scratch / "data";
    int status = RunProgram(BinaryPath("bin/launcher"),
        { "--folder", title, "--data-dir", data, "--headless", "--answer", "lang=DA", "--answer", "eula=accept" },
        scratch / "launcher.txt");
    ASSERT_EQ(status, 0) << ReadText(scratch / "launcher.txt");
    ASSERT_TRUE(WaitForFile(shot)) << "the launched player showed nothing";
    std::string settings = ReadText(data + "/KOLVO Company/KOLVO Demo/UserData.ini");
    EXPECT_NE(settings.find("Language=DA"), std::string::npos) << settings;
    EXPECT_NE(settings.find("EULA=yes"), std::string::npos) << settings;
    // The screenshot is written when the player ends; wait for it whole.
    std::string launched;
    for (int i = 0; i < 600 && launched != danish; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        launched = ReadText(shot);
        if (launched == english)
            break;
    }
    EXPECT_TRUE(launched == danish) << "the launched player did not show the menu in Danish";
}
