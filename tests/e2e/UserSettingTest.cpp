// The Mute checkbox keeps its state in the user's settings: checked in one
// run, it is written to "UserData.ini" at the end and shown checked when the
// next run opens the screen.
#include "E2ESupport.h"

#include <gtest/gtest.h>

using namespace KOLVO::Testing;

namespace {

// The walkthrough has opened the movies screen; the pointer rests over the
// film, away from the checkbox.
constexpr uint64_t kMoviesScreenShown = 300;
// The walkthrough's click on Mute ends just before this frame.
constexpr uint64_t kMuteClicked = 440;
// The checkbox on the movies screen.
constexpr uint32_t kBoxLeft = 440, kBoxTop = 260, kBoxSize = 32;

ProgramRun PlayUntil(uint64_t frame, const std::string& data, const TempFolder& scratch, const std::string& shot)
{
    std::string input = scratch / ("input-" + std::to_string(frame) + ".txt");
    WriteWalkthroughUntil(frame, input);
    std::vector<std::string> arguments = HeadlessOptions(data);
    arguments.insert(arguments.end(),
        { "--frames", std::to_string(frame), "--input", input, "--screenshot", shot,
            SourcePath("examples/demo/Start.ini") });
    return RunProgram("player", arguments, scratch.Path());
}

void ExpectBox(const std::string& shotFile, const char* look)
{
    Image shot;
    ASSERT_TRUE(ReadPNG(shotFile, shot)) << shotFile;
    Image box = Crop(shot, kBoxLeft, kBoxTop, kBoxSize, kBoxSize);
    std::string reference = SourcePath(std::string("tests/e2e/references/") + look + ".png");
    if (UpdatingReferences()) {
        ASSERT_TRUE(WriteReference(reference, box));
        return;
    }
    EXPECT_TRUE(ImageMatchesFile(box, reference, look, 16));
}

} // namespace

TEST(UserSetting, TheMuteCheckboxIsKeptAcrossRuns)
{
    TempFolder scratch;
    std::string data = scratch / "data";

    ProgramRun fresh = PlayUntil(kMoviesScreenShown, data, scratch, scratch / "fresh.png");
    ASSERT_EQ(fresh.status, 0) << fresh.output;
    ExpectBox(scratch / "fresh.png", "mute-unchecked");

    ProgramRun muting = PlayUntil(kMuteClicked, data, scratch, scratch / "muting.png");
    ASSERT_EQ(muting.status, 0) << muting.output;
    std::string settings = ReadText(data + "/KOLVO Company/KOLVO Demo/UserData.ini");
    EXPECT_NE(settings.find("[Demo]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Mute=1"), std::string::npos) << settings;

    ProgramRun next = PlayUntil(kMoviesScreenShown, data, scratch, scratch / "next.png");
    ASSERT_EQ(next.status, 0) << next.output;
    ExpectBox(scratch / "next.png", "mute-checked");
}
