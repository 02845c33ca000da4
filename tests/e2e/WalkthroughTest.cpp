// The demo title played through its walkthrough, headless on the fixed
// clock, in its folder and its packed form and in both its languages; the
// screens the walkthrough names match the reference pictures.
#include "E2ESupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

enum class Form { Folder, Archive };

struct Play {
    Form form;
    const char* language;
};

void PrintTo(const Play& play, std::ostream* out)
{
    *out << (play.form == Form::Folder ? "folder form, " : "archive form, ") << play.language;
}

std::string PlayName(const ::testing::TestParamInfo<Play>& info)
{
    return std::string(info.param.form == Form::Folder ? "Folder" : "Archive") + info.param.language;
}

// The start script of the title in the form asked for: the archive form is
// what `make demo-archive` makes, Start.ini beside data.trn.
std::string PrepareTitle(Form form, const TempFolder& scratch)
{
    if (form == Form::Folder)
        return SourcePath("examples/demo/Start.ini");
    std::string title = scratch / "Title";
    fs::create_directories(title);
    fs::copy_file(SourcePath("examples/demo/Start.ini"), title + "/Start.ini");
    ProgramRun pack
        = RunProgram("trn", { "create", title + "/data.trn", SourcePath("examples/demo/data") }, scratch.Path());
    EXPECT_EQ(pack.status, 0) << pack.output;
    return title + "/Start.ini";
}

// Every screen is compared in English; in Danish the screens where the
// texts are most of what shows, which keeps the references few.
bool Compared(const char* language, const std::string& screen)
{
    static const std::set<std::string> danish { "Menu", "Help panel", "Movies and sound", "Credits scrolled",
        "Tile puzzle solved", "Simon says won", "Padlock open" };
    return std::string(language) == "EN" || danish.count(screen) != 0;
}

class Walkthrough : public ::testing::TestWithParam<Play> { };

TEST_P(Walkthrough, EveryScreenLooksAsItShould)
{
    const Play play = GetParam();
    TempFolder scratch;
    std::string start = PrepareTitle(play.form, scratch);
    std::string data = scratch / "data";
    // The launcher leaves the user's language here.
    WriteFile(data + "/KOLVO Company/KOLVO Demo/UserData.ini", "Language=" + std::string(play.language) + "\r\n");

    std::vector<std::string> arguments = HeadlessOptions(data);
    std::string limit = std::to_string(WalkthroughEnd() + 500);
    arguments.insert(arguments.end(),
        { "--frames", limit, "--input", SourcePath("examples/demo/walkthrough.txt"), "--screenshots", scratch / "shots",
            start });
    ProgramRun run = RunProgram("player", arguments, scratch.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    // The walkthrough ends with Quit, which notes the title in the shared settings.
    EXPECT_NE(ReadText(data + "/KOLVO Company/Shared/Shared.ini").find("KOLVO Demo"), std::string::npos)
        << "the title did not end through its Quit button";

    std::map<uint64_t, std::string> shots = Screenshots(scratch / "shots");
    ASSERT_FALSE(shots.empty()) << run.output;
    std::string references = SourcePath(std::string("tests/e2e/references/") + play.language);
    for (const WalkthroughScreen& screen : WalkthroughScreens()) {
        if (!Compared(play.language, screen.name))
            continue;
        SCOPED_TRACE(screen.name);
        Image shot;
        ASSERT_TRUE(ReadPNG(ShotAt(shots, screen.frame), shot)) << "no screenshot at frame " << screen.frame;
        Image small = Halve(shot);
        std::string reference = references + "/" + ReferenceName(screen.name) + ".png";
        if (UpdatingReferences() && play.form == Form::Folder) {
            ASSERT_TRUE(WriteReference(reference, small));
            continue;
        }
        EXPECT_TRUE(ImageMatchesFile(small, reference, PlayName({ play, 0 }) + "-" + ReferenceName(screen.name), 16));
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, Walkthrough,
    ::testing::Values(Play { Form::Folder, "EN" }, Play { Form::Folder, "DA" }, Play { Form::Archive, "EN" },
        Play { Form::Archive, "DA" }),
    PlayName);

} // namespace
