// The games' test title played headless under scripted input: the sliding-
// tile puzzle shuffled and solved, the sequence game lost and then won, the
// lock shuffled and opened. The moves in input.txt were worked out from the
// games' rules and the shared random generator (make-title.py), so a game
// that shuffles, draws or times differently misses its marks here.
#include "E2ESupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

std::string TitleFolder()
{
    return SourcePath("tests/titles/Games");
}

std::string Reference(const std::string& name)
{
    return TitleFolder() + "/reference/" + name + ".png";
}

struct Play {
    ProgramRun run;
    std::map<uint64_t, std::string> shots;
};

Play PlayTitle(const TempFolder& scratch)
{
    std::vector<std::string> arguments = HeadlessOptions(scratch / "data");
    arguments.insert(arguments.end(),
        { "--frames", "2000", "--input", TitleFolder() + "/input.txt", "--screenshots", scratch / "shots",
            TitleFolder() + "/Start.ini" });
    Play play;
    play.run = RunProgram("player", arguments, scratch.Path());
    play.shots = Screenshots(scratch / "shots");
    return play;
}

// The frames that make-title.py names, with what each shows.
std::vector<std::pair<uint64_t, std::string>> Moments()
{
    std::vector<std::pair<uint64_t, std::string>> moments;
    std::istringstream lines(ReadText(TitleFolder() + "/moments.txt"));
    uint64_t frame;
    std::string name;
    while (lines >> frame >> name)
        moments.emplace_back(frame, name);
    return moments;
}

} // namespace

TEST(GamesTitle, EachGameReachesItsEndAndTheFramesMatchTheReferences)
{
    TempFolder first, second;
    Play a = PlayTitle(first);
    ASSERT_EQ(a.run.status, 0) << a.run.output;
    Play b = PlayTitle(second);
    ASSERT_EQ(b.run.status, 0) << b.run.output;

    // The games draw the same on every run: the same frames, the same pictures.
    ASSERT_EQ(a.shots.size(), b.shots.size());
    for (const auto& [frame, file] : a.shots) {
        ASSERT_TRUE(b.shots.count(frame)) << frame;
        Image left, right;
        ASSERT_TRUE(ReadPNG(file, left));
        ASSERT_TRUE(ReadPNG(b.shots[frame], right));
        EXPECT_TRUE(ImagesMatch(right, left, "games-repeat-" + std::to_string(frame)));
    }

    // puzzle-shuffled, puzzle-won (the mark), simon-lost, simon-showing (a
    // button lit), simon-won (the mark and the first stage's point),
    // lock-shuffled, lock-open.
    std::vector<std::pair<uint64_t, std::string>> moments = Moments();
    ASSERT_EQ(moments.size(), 7u);
    for (const auto& [frame, name] : moments) {
        SCOPED_TRACE(name);
        std::string file = ShotAt(a.shots, frame);
        ASSERT_FALSE(file.empty()) << "no picture by frame " << frame;
        Image picture;
        ASSERT_TRUE(ReadPNG(file, picture)) << file;
        picture = Halve(picture);
        if (UpdatingReferences()) {
            fs::create_directories(TitleFolder() + "/reference");
            EXPECT_TRUE(WritePNG(Reference(name), picture));
            continue;
        }
        EXPECT_TRUE(ImageMatchesFile(picture, Reference(name), "games-" + name));
    }
}

TEST(GamesTitle, TheTitleChecksClean)
{
    TempFolder scratch;
    ProgramRun run = RunProgram("player", { "--check", TitleFolder() + "/Start.ini" }, scratch.Path());
    EXPECT_EQ(run.status, 0) << run.output;
}
