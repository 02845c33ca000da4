/*
 * Opens movies by storage path, from plain folders and from archives, and checks that they play as
 * the same bytes do from memory. Open asks the movie factory for a movie, and Play turns it into
 * 100 grey levels, one per frame, so two movies are compared picture by picture over time. The
 * streamed flag decides whether the file is still read after opening.
 */
#include "MediaTestSupport.h"

#include "core/ErrorReporting.h"
#include "media/FFmpegMovieFactory.h"

#include <cstdlib>
#include <filesystem>

namespace KOLVO::Testing {
namespace {

class StorageMediaTest : public MediaTest {
protected:
    // An absolute native path such as /a/b.mov becomes file/a/b.mov; its leading slash is what
    // separates the two parts.
    static Path StoragePathOf(const std::string& native)
    {
        Path path;
        EXPECT_TRUE(path.Navigate(String::FromUtf8("file" + native)));
        return path;
    }

    RefPointer<Movie> Open(const Path& path, bool streamed)
    {
        Movie::LoadArgs args;
        args.path = path;
        args.streamed = streamed;
        return AdoptAs<Movie>(m_factory.Create(typeid(Movie), &args));
    }

    // The grey levels shown over a second of playing.
    std::vector<int> Play(Movie& movie)
    {
        // TimelineSource is reached through FFmpegMovie, so the movie from the factory has to be
        // one.
        auto* ours = dynamic_cast<FFmpegMovie*>(&movie);
        EXPECT_NE(ours, nullptr);
        PictureProbe probe(*m_technology, 32, 24);
        MediaTimeline timeline;
        timeline.InsertWhole(ours->TimelineSource(), 0);
        probe.playback->SetTimeline(timeline);
        probe.playback->SetPlaying(true);
        std::vector<int> shown;
        // One sample after each 10 ms frame, so the first is taken at 10 ms and the last at 1000
        // ms.
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            shown.push_back(probe.Grey());
        }
        return shown;
    }

    FFmpegMovieFactory m_factory;
};

TEST_F(StorageMediaTest, AMovieInAFolderPlaysAsTheSameBytesInMemory)
{
    RefPointer<Movie> fromFolder = Open(StoragePathOf(SourcePath("tests/media/fixtures/frames.mov")), true);
    ASSERT_TRUE(fromFolder);
    RefPointer<FFmpegMovie> inMemory = LoadFixture("frames.mov");
    EXPECT_EQ(fromFolder->GetDuration(), inMemory->GetDuration());
    EXPECT_EQ(fromFolder->GetSize(), inMemory->GetSize());
    EXPECT_EQ(Play(*fromFolder), Play(*inMemory));
}

TEST_F(StorageMediaTest, UnstreamedFilesAreReadWholeWhenOpened)
{
    TempFolder folder;
    std::vector<uint8_t> bytes = FixtureBytes("frames.mov");
    WriteFile(folder / "copy.mov", bytes);
    RefPointer<Movie> loaded = Open(StoragePathOf(folder / "copy.mov"), false);
    RefPointer<Movie> streamed = Open(StoragePathOf(folder / "copy.mov"), true);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(streamed);
    // What is on disk changes after the opening: only the streamed movie sees it.
    std::vector<uint8_t> blank(bytes.size(), 0);
    // The blank file has the same length, so only the content differs, not the size a reader
    // finds.
    WriteFile(folder / "copy.mov", blank);
    std::vector<int> expected;
    // The grey level rises by 20 every 100 ms and stays at the tenth picture: i = 9 gives 0, i =
    // 10 gives 20, and i = 90 to 100 give 180.
    for (int i = 1; i <= 100; ++i)
        expected.push_back(20 * std::min(9, i / 10));
    EXPECT_EQ(Play(*loaded), expected);
    EXPECT_NE(Play(*streamed), expected);
}

TEST_F(StorageMediaTest, AMovieInAnArchivePlaysAsInAFolder)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "tree/Movies");
    WriteFile(folder / "tree/Movies/frames.mov", FixtureBytes("frames.mov"));
    WriteFile(folder / "tree/Movies/av.mov", FixtureBytes("av.mov"));
    std::string command = BinaryPath("bin/trn") + " create '" + (folder / "t.trn") + "' '" + (folder / "tree") + "'";
    // The archive has to exist before its movies can be opened, so a failed tool run ends the test
    // here.
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (const char* name : { "frames.mov", "av.mov" }) {
        SCOPED_TRACE(name);
        RefPointer<Movie> inFolder = Open(StoragePathOf(folder / "tree/Movies/" + name), true);
        ASSERT_TRUE(inFolder);
        // The folder's movie is played once and serves as the reference for both ways of opening
        // the archived one.
        std::vector<int> expected = Play(*inFolder);
        for (bool streamed : { true, false }) {
            // The archive is the folder "t"; names inside ignore letter case.
            RefPointer<Movie> inArchive = Open(StoragePathOf(folder / "t/movies/" + name), streamed);
            ASSERT_TRUE(inArchive);
            EXPECT_EQ(inArchive->GetDuration(), inFolder->GetDuration());
            EXPECT_EQ(inArchive->GetSize(), inFolder->GetSize());
            EXPECT_EQ(Play(*inArchive), expected);
        }
    }
}

TEST_F(StorageMediaTest, AMissingFileFailsWithItsPath)
{
    TempFolder folder;
    EXPECT_FALSE(Open(StoragePathOf(folder / "absent.mov"), true));
    const ErrorTree* newest = CurrentErrorRoot().Newest();
    ASSERT_NE(newest, nullptr);
    // The description has to name the file, so that a reader of the error can tell which one was
    // absent.
    EXPECT_NE(newest->Description().ToUtf8().find("absent.mov"), std::string::npos);
    EXPECT_FALSE(Open(Path(), true));
}

} // namespace
} // namespace KOLVO::Testing
