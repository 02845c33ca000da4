#include "app/DiscStartScript.h"

#include "storage/Folders.h"
#include "storage/RootDirectory.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

namespace fs = std::filesystem;

// Which start script a disc's launcher settings lead to; the disc lies in
// "disc" beside a folder "outside" that holds a start script of its own.
TEST(DiscStartScriptTest, TheLauncherSettingsNameAScriptOnTheDisc)
{
    struct Case {
        const char* settings; // Launcher/Launcher.ini, none when null
        const char* found; // relative to the disc, "" when none
    } cases[] = {
        { "[Common]\r\nExe=Bin\\Title.exe\r\nCmdLine=-x Title\\Go.ini\r\n", "Bin/Title/Go.ini" },
        { "[PC]\r\nCmdLine=Other.ini\r\n[Common]\r\nCmdLine=Bin\\Title\\Go.ini\r\n", "Other.ini" },
        { "[Common]\r\nCmdLine=Missing.ini\r\n", "start.INI" },
        { "[Common]\r\nCmdLine=--flag\r\n", "start.INI" },
        { nullptr, "start.INI" },
        // Names leaving the disc are not the disc's start script.
        { "[Common]\r\nCmdLine=../outside/Start.ini\r\n", "start.INI" },
        { "[Common]\r\nExe=..\\outside\\Title.exe\r\nCmdLine=Start.ini\r\n", "start.INI" },
        { "[Common]\r\nExe=Bin\\Title.exe\r\nCmdLine=..\\..\\outside\\Start.ini\r\n", "start.INI" },
        { "[Common]\r\nExe=Bin\\Title.exe\r\nCmdLine=..\\Other.ini\r\n", "Other.ini" },
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::create_directories(folder / "disc/Launcher");
        fs::create_directories(folder / "disc/Bin/Title");
        fs::create_directories(folder / "outside");
        WriteFile(folder / "outside/Start.ini", "[Start]\n");
        WriteFile(folder / "disc/Bin/Title/Go.ini", "[Start]\n");
        WriteFile(folder / "disc/Other.ini", "[Start]\n");
        WriteFile(folder / "disc/start.INI", "[Start]\n");
        if (c.settings)
            WriteFile(folder / "disc/Launcher/Launcher.ini", c.settings);
        RefPointer<Directory> root
            = GetStorageRoot()->OpenDirectory(NativeToStoragePath(String::FromUtf8(folder / "disc")), false);
        ASSERT_TRUE(root);
        Path script;
        bool found = FindDiscStartScript(*root, script);
        std::string settings = c.settings ? c.settings : "(none)";
        ASSERT_EQ(found, *c.found != '\0') << settings;
        Path expected;
        ASSERT_TRUE(expected.Navigate(NativeToStoragePath(String::FromUtf8(folder / "disc/" + c.found))));
        // Caseless lookups may keep the case asked for.
        EXPECT_TRUE(script.FullText(true).EqualsNoCase(expected.FullText(true)))
            << settings << " found " << script.FullText(true).ToUtf8();
    }
}

} // namespace
} // namespace KOLVO::Testing
