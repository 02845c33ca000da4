// The demo title played through its walkthrough, headless on the fixed
// clock, in its folder and its packed form and in both its languages, and
// from its disc images (ISO and raw .cue/.bin, named as the start script or
// as the disc of a start script elsewhere); the screens the walkthrough
// names match the reference pictures.
#include "E2ESupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

enum class Form { Folder, Archive, Iso, Cue, IsoAsDisc, CueAsDisc };

const char* const kFormNames[] = { "Folder", "Archive", "Iso", "Cue", "IsoAsDisc", "CueAsDisc" };

struct Play {
    Form form;
    const char* language;
};

void PrintTo(const Play& play, std::ostream* out)
{
    *out << kFormNames[int(play.form)] << " form, " << play.language;
}

std::string PlayName(const ::testing::TestParamInfo<Play>& info)
{
    return std::string(kFormNames[int(info.param.form)]) + info.param.language;
}

// The demo's start script made to find everything on its disc, as a title
// installed to the hard disk with its data left on the CD did.
std::string DiscStartScript(const std::string& text)
{
    std::string script = text;
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = script.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            script.replace(at, from.size(), to);
    };
    replace("SearchPath = data(Primary)", "SearchPath = data(Secondary)");
    replace("Locale = data/Text(Primary)", "Locale = data/Text(Secondary)");
    replace("[App]\n", "[App]\nSecondaryVolumeName = KOLVO_DEMO\nSecondaryVolumeIdent = KOLVO DEMO DISC 1\n");
    return script;
}

// The start script of the title in the form asked for: the archive form is
// what `make demo-archive` makes, Start.ini beside data.trn.
std::string PrepareTitle(Form form, const TempFolder& scratch, std::vector<std::string>& options)
{
    if (form == Form::Folder)
        return SourcePath("examples/demo/Start.ini");
    if (form != Form::Archive) {
        // What `make demo-iso` makes.
        std::vector<std::string> images = MakeDemoImages(scratch / "images");
        if (images.size() != 2)
            return std::string();
        std::string image = images[form == Form::Iso || form == Form::IsoAsDisc ? 0 : 1];
        if (form == Form::Iso || form == Form::Cue)
            return image;
        std::string elsewhere = scratch / "Installed/Start.ini";
        WriteFile(elsewhere, DiscStartScript(ReadText(SourcePath("examples/demo/Start.ini"))));
        options.insert(options.end(), { "--disc", image });
        return elsewhere;
    }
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
    std::vector<std::string> discOptions;
    std::string start = PrepareTitle(play.form, scratch, discOptions);
    ASSERT_FALSE(start.empty());
    std::string data = scratch / "data";
    // The launcher leaves the user's language here.
    WriteFile(data + "/KOLVO Company/KOLVO Demo/UserData.ini", "Language=" + std::string(play.language) + "\r\n");

    std::vector<std::string> arguments = HeadlessOptions(data);
    arguments.insert(arguments.end(), discOptions.begin(), discOptions.end());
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
        Play { Form::Archive, "DA" }, Play { Form::Iso, "EN" }, Play { Form::Cue, "DA" },
        Play { Form::IsoAsDisc, "DA" }, Play { Form::CueAsDisc, "EN" }),
    PlayName);

} // namespace
