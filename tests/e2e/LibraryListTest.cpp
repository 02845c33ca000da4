// The title library without a window: player --add takes a title's folder,
// start script or disc image and refuses what holds no title in one line;
// a title that plays is remembered; player --list prints them with the
// titles of mounted discs; a forgotten mounted disc stays forgotten.
#include "E2ESupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

class LibraryList : public ::testing::Test {
protected:
    // A copy of a small title under its own name.
    std::string Title(const std::string& folder, const std::string& name)
    {
        fs::create_directories(folder);
        fs::copy(SourcePath("tests/render/titles/Window"), folder, fs::copy_options::recursive);
        std::string text = ReadText(folder + "/Start.ini");
        size_t at = text.find("ProductName");
        text.replace(at, text.find('\n', at) - at, "ProductName = " + name + "\r");
        WriteFile(folder + "/Start.ini", text);
        return folder;
    }
    ProgramRun Player(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), { "--data-dir", data });
        return RunProgram("player", arguments, scratch.Path());
    }
    std::string Library() { return ReadText(data + "/KOLVO Company/Library.ini"); }

    TempFolder scratch;
    std::string data = scratch / "data";
};

TEST_F(LibraryList, AddedPlayedAndMountedTitlesAreListed)
{
    std::string added = Title(scratch / "Added", "Added Title");
    std::string played = Title(scratch / "Played", "Played Title");
    Title(scratch / "media/Disc", "Disc Title");
    std::string media = scratch / "media";

    ProgramRun add = Player({ "--add", added + "/" });
    ASSERT_EQ(add.status, 0) << add.output;
    EXPECT_EQ(add.output, "Added Title\t" + added + "\n");
    ProgramRun play = Player({ "--headless", "--fixed-clock", "--frames", "3", played + "/Start.ini" });
    ASSERT_EQ(play.status, 0) << play.output;
    // Playing an added title again keeps one row for it.
    ASSERT_EQ(Player({ "--headless", "--fixed-clock", "--frames", "3", added }).status, 0);

    ProgramRun list = Player({ "--media", media, "--list" });
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_EQ(list.output,
        "Added Title\t" + added + "\nPlayed Title\t" + played + "/Start.ini\nDisc Title\t" + media + "/Disc\n");
    std::string library = Library();
    EXPECT_NE(library.find("Source=added"), std::string::npos) << library;
    EXPECT_NE(library.find("Source=played"), std::string::npos) << library;
}

TEST_F(LibraryList, ATitleNamedByItsFolderAndByItsStartScriptKeepsOneRow)
{
    // As a launcher starts a title: by the start script inside the folder
    // or image the library knows it by.
    std::string added = Title(scratch / "Added", "Added Title");
    std::string played = Title(scratch / "Played", "Played Title");
    ASSERT_EQ(Player({ "--add", added }).status, 0);
    ASSERT_EQ(Player({ "--headless", "--fixed-clock", "--frames", "3", added + "/Start.ini" }).status, 0);
    ASSERT_EQ(Player({ "--headless", "--fixed-clock", "--frames", "3", played + "/Start.ini" }).status, 0);
    ASSERT_EQ(Player({ "--add", played }).status, 0);
    // Another title below a title's folder is a title of its own.
    std::string inner = Title(scratch / "Added/Inner", "Inner Title");
    ASSERT_EQ(Player({ "--headless", "--fixed-clock", "--frames", "3", inner }).status, 0);

    EXPECT_EQ(Player({ "--list" }).output,
        "Added Title\t" + added + "\nPlayed Title\t" + played + "\nInner Title\t" + inner + "\n");
    std::string library = Library();
    EXPECT_EQ(library.find("Source=played"), library.rfind("Source=played")) << library;
}

TEST_F(LibraryList, AMountedDiscPlayedByItsStartScriptKeepsOneRow)
{
    // As the launcher on a mounted disc starts the player; a disc that
    // holds another title deeper down still shows its own.
    std::string media = scratch / "media";
    std::string disc = Title(media + "/Disc", "Disc Title");
    std::string other = Title(media + "/Other", "Other Title");
    Title(other + "/Extras", "Extras Title");
    ASSERT_EQ(Player({ "--headless", "--fixed-clock", "--frames", "3", disc + "/Start.ini" }).status, 0);
    ASSERT_EQ(Player({ "--headless", "--fixed-clock", "--frames", "3", other + "/Extras/Start.ini" }).status, 0);

    EXPECT_EQ(Player({ "--media", media, "--list" }).output,
        "Disc Title\t" + disc + "/Start.ini\nExtras Title\t" + other + "/Extras/Start.ini\nOther Title\t" + other
            + "\n");
}

TEST_F(LibraryList, WhatHoldsNoTitleIsRefusedInOneLine)
{
    fs::create_directories(scratch / "Empty");
    WriteFile(scratch / "Broken.iso", std::string(40000, 'x'));
    WriteFile(scratch / "NoName/Start.ini", "[App]\r\nGraph = G\r\n");
    const std::pair<std::string, std::string> cases[] = {
        { scratch / "Missing", "does not exist" },
        { scratch / "Empty", "holds no title" },
        { scratch / "Broken.iso", "cannot be read: it holds no ISO 9660 file system" },
        { scratch / "NoName", "has no ProductName" },
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        ProgramRun add = Player({ "--add", path });
        EXPECT_EQ(add.status, 1);
        EXPECT_EQ(add.output.rfind("player: cannot add " + path + ": ", 0), 0u) << add.output;
        EXPECT_NE(add.output.find(expected), std::string::npos) << add.output;
        EXPECT_EQ(add.output.find('\n'), add.output.size() - 1) << add.output;
    }
    EXPECT_EQ(Player({ "--list" }).output, "");
}

TEST_F(LibraryList, AnImageIsAddedByItsOwnName)
{
    std::string tree = Title(scratch / "tree", "Image Title");
    std::string image = scratch / "Title.iso";
    ASSERT_EQ(
        std::system(("xorriso -as mkisofs -quiet -J -R -V T -o '" + image + "' '" + tree + "' 2>/dev/null").c_str()),
        0);
    ProgramRun add = Player({ "--add", image });
    ASSERT_EQ(add.status, 0) << add.output;
    EXPECT_EQ(Player({ "--list" }).output, "Image Title\t" + image + "\n");
}

} // namespace
