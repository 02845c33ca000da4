/*
 * Runs the storage tree against real folders. A fixture builds a small tree in a temporary folder;
 * the tests reach it through directory, path and file objects and compare the outcome with what
 * the native file system shows. Changes go both ways: some are made through the tree and checked
 * natively, others natively and looked up through the tree. Tests without the fixture cover the
 * caseless listing, the pattern matcher and the special folders. The listing settle time and the
 * disc override outlast a single test, so the tests that change them set them again at their end.
 */
#include "StorageTestSupport.h"

#include "core/Platform.h"
#include "storage/File.h"
#include "storage/FolderListing.h"
#include "storage/Folders.h"
#include "storage/MatchPattern.h"
#include "storage/PosixListingCache.h"
#include "storage/RootDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace KOLVO::Testing {
namespace {

// Each test gets a fresh object and so a tree of its own, which it may change freely. The two
// files hold different text, so a read that reaches the wrong one shows.
class StorageTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(folder / "Games/Data/Menu.bmp", "menu");
        WriteFile(folder / "Games/Readme.txt", "readme");
        std::filesystem::create_directories(folder / "Games/Empty");
    }
    // Walks from the storage root on each call, so a test that compares directory objects has to
    // keep the references it was given.
    RefPointer<Directory> Top() { return NativeDirectory(folder.Path()); }

    TempFolder folder;
};

TEST_F(StorageTreeTest, WalksNormaliseDotsAndReuseLiveDirectories)
{
    RefPointer<Directory> top = Top();
    ASSERT_TRUE(top);
    // Kept to the end of the test: the identity checks at the bottom hold only while this
    // reference keeps the object alive.
    RefPointer<Directory> data = top->OpenDirectory(u"Games/Data", false);
    ASSERT_TRUE(data);
    struct Case {
        const char16_t* walk;
        bool found;
    } cases[] = {
        { u"Games/../Games/./Data", true },
        { u"./Games//Data/", true },
        { u"Games/Data/../Data", true },
        { u"games/DATA", true },
        { u"Games\\Data", true },
        { u"Games/Missing/../Data", true },
        { u"Games/Readme.txt", false },
        { u"Games/Nothing", false },
    };
    // "Games/Missing/../Data" is found although Missing does not exist: the name and the ".."
    // after it cancel out, where a native lookup would stop at Missing. Readme.txt exists but is a
    // file, so it cannot be opened as a directory.
    for (const Case& c : cases) {
        RefPointer<Directory> reached = top->OpenDirectory(c.walk, false);
        EXPECT_EQ(bool(reached), c.found) << String(c.walk).ToUtf8();
        if (c.found) {
            // Comparing full names shows that dots, doubled slashes, backslashes and other casing
            // leave no trace in the directory reached.
            EXPECT_EQ(reached->GetName(true), data->GetName(true)) << String(c.walk).ToUtf8();
        }
    }
    // While the first object lives, every walk returns it.
    EXPECT_EQ(top->OpenDirectory(u"Games/../Games/./Data", false).Get(), data.Get());
    EXPECT_EQ(top->OpenDirectory(u"games/data", false).Get(), data.Get());
}

TEST_F(StorageTreeTest, DotDotAboveTheRootFails)
{
    RefPointer<RootDirectory> root = GetStorageRoot();
    EXPECT_FALSE(root->OpenDirectory(u"../file", false));
    // The first ".." cancels "file" and the second has nothing left to leave, so the walk fails,
    // even when it may create folders.
    EXPECT_FALSE(root->OpenDirectory(u"file/../../file", true));
    EXPECT_TRUE(root->OpenDirectory(u"file/../file", false));
}

TEST_F(StorageTreeTest, FullNamesStartWithTheProtocol)
{
    RefPointer<Directory> data = Top()->OpenDirectory(u"games/data", false);
    ASSERT_TRUE(data);
    // The walk was in lower case, so these names show that a directory takes its spelling from the
    // entry on disk, not from the text asked for.
    EXPECT_EQ(data->GetName(true), StoragePath(folder / "Games/Data"));
    EXPECT_EQ(data->GetName(false), String(u"Data"));
    EXPECT_EQ(StorageToNativePath(data->GetName(true)).ToUtf8(), folder / "Games/Data");
}

TEST_F(StorageTreeTest, CreateMakesEveryMissingFolder)
{
    RefPointer<Directory> made = Top()->OpenDirectory(u"Games/New/Deeper", true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Games/New/Deeper"));
    // A file stands where a folder would be needed, so the walk has to fail even though it may
    // create what is missing.
    EXPECT_FALSE(Top()->OpenDirectory(u"Games/Readme.txt/Below", true));
}

TEST_F(StorageTreeTest, FilesAreFoundThroughADifferentlyCasedName)
{
    struct Case {
        const char16_t* name;
        const char* content;
    } cases[] = {
        { u"Games/Data/Menu.bmp", "menu" },
        { u"GAMES/data/menu.BMP", "menu" },
        { u"games\\data\\MENU.bmp", "menu" },
        { u"Games/readme.TXT", "readme" },
        { u"Games/Data/Missing.bmp", "<missing>" },
        { u"Games/Data/..", "<missing>" },
        { u"Games/Empty", "<missing>" },
    };
    // The last two rows name folders. No file opens there, and ReadThrough turns the null file
    // into "<missing>".
    for (const Case& c : cases) {
        Path path(Top().Get(), c.name);
        EXPECT_EQ(ReadThrough(path), c.content) << String(c.name).ToUtf8();
    }
    // ".." inside a name never climbs above the folder asked.
    RefPointer<Directory> data = Top()->OpenDirectory(u"Games/Data", false);
    EXPECT_EQ(ReadThrough(Path(data.Get(), u"..\\Readme.txt")), "<missing>");
    EXPECT_FALSE(data->IsChildFile(u"..\\Readme.txt"));
    EXPECT_FALSE(data->Exists(u".."));
    // Force is on, so read-only protection is not what stops this. If the ".." were followed, the
    // call would delete Games/Data itself.
    EXPECT_FALSE(data->Remove(u"..\\Data", true));
    // Here the ".." stays below the folder asked: it cancels Data, which leaves Games/Readme.txt.
    EXPECT_EQ(ReadThrough(Path(Top().Get(), u"Games\\Data\\..\\Readme.txt")), "readme");

    // A file added later under another case is found once the listing misses.
    EXPECT_TRUE(Top()->IsFile(u"games/readme.txt"));
    WriteFile(folder / "Games/Late.TXT", "late");
    EXPECT_EQ(ReadThrough(Path(Top().Get(), u"games/late.txt")), "late");
}

// A folder's listing is read once and kept while the folder stays as it
// was, whatever directory object asks and however often a lookup misses;
// a change made outside the storage tree is seen at the next lookup.
TEST_F(StorageTreeTest, CaselessLookupsKeepTheListingUntilTheFolderChanges)
{
    // Trust a listing at once instead of after the file clock's tick.
    SetListingSettleTime(0);
    std::string data = folder / "Games/Data";
    for (int i = 0; i < 50; ++i)
        WriteFile(data + "/Picture" + std::to_string(i) + ".bmp", "p");
    EXPECT_EQ(ReadThrough(Path(Top().Get(), u"games/data/MENU.BMP")), "menu");
    // Taken after one lookup has already needed the listings, so an equal count later means that
    // 200 rounds, each with a miss and a hit, read no folder again.
    uint64_t reads = ListingReads();
    for (int i = 0; i < 200; ++i) {
        // New directory objects each round, and lookups that miss.
        RefPointer<Directory> fresh = Top()->OpenDirectory(u"GAMES/DATA", false);
        ASSERT_TRUE(fresh);
        EXPECT_FALSE(fresh->IsChildFile(String(u"missing") + String::FromUtf8(std::to_string(i))));
        EXPECT_TRUE(fresh->IsChildFile(u"PICTURE7.BMP"));
    }
    EXPECT_EQ(ListingReads(), reads) << "a miss in an unchanged folder listed it again";

    // Files made and removed behind the tree's back.
    WriteFile(data + "/Late.TXT", "late");
    EXPECT_EQ(ReadThrough(Path(Top().Get(), u"games/data/late.txt")), "late");
    // A rename leaves the number of entries as it was, so a listing checked by its count alone
    // would still offer Menu.bmp.
    std::filesystem::rename(data + "/Menu.bmp", data + "/Other.bmp");
    EXPECT_EQ(ReadThrough(Path(Top().Get(), u"games/data/menu.bmp")), "<missing>");
    EXPECT_EQ(ReadThrough(Path(Top().Get(), u"GAMES/DATA/other.BMP")), "menu");
    // And made through it.
    ASSERT_TRUE(Top()->OpenFile(u"Games/Data/Made.ini", kOpenRead | kOpenWrite, true));
    // Asked in another case than the file was made in, so an exact native lookup would not be
    // enough on a file system that tells case apart.
    EXPECT_TRUE(Top()->IsFile(u"games/data/MADE.INI"));
    SetListingSettleTime(100'000'000);
}

TEST(FolderListingTest, NamesDifferingInCaseFindTheExactOneFirst)
{
    FolderListing listing;
    for (const char* name : { "Menu.bmp", "MENU.BMP", "other", "Ünï.txt" })
        listing.Add(name);
    // Adding a name twice keeps one entry, so the size stays at four.
    listing.Add("other");
    EXPECT_EQ(listing.Size(), 4u);
    const char* cases[][2] = {
        { "MENU.BMP", "MENU.BMP" },
        { "Menu.bmp", "Menu.bmp" },
        { "menu.bmp", "Menu.bmp" },
        { "OTHER", "other" },
        // Only A-Z fold, as on the original.
        { "ünï.TXT", "" },
        { "Ünï.TXT", "Ünï.txt" },
        { "absent", "" },
    };
    for (const auto& c : cases) {
        // An exact spelling wins. Without one, "menu.bmp" gives "Menu.bmp", which was added before
        // "MENU.BMP" although it sorts after it. A null result is shown as the empty string the
        // table uses for a miss.
        const std::string* found = listing.Find(c[0]);
        EXPECT_EQ(found ? *found : std::string(), c[1]) << c[0];
    }
    // Removing one spelling must leave the other within reach: the same caseless lookup now falls
    // to "MENU.BMP", and misses only once that is gone too.
    listing.Remove("Menu.bmp");
    ASSERT_TRUE(listing.Find("menu.bmp"));
    EXPECT_EQ(*listing.Find("menu.bmp"), "MENU.BMP");
    listing.Remove("MENU.BMP");
    EXPECT_FALSE(listing.Find("menu.bmp"));
    EXPECT_EQ(listing.Size(), 2u);
}

TEST_F(StorageTreeTest, PathNavigateAndUp)
{
    Path path = NativePath(folder / "Games/Data/Menu.bmp");
    // The path is split: the base is an open directory, the text is the file name still to be
    // looked up, and FullText joins the two.
    ASSERT_TRUE(path.Base());
    EXPECT_EQ(path.Text(), String(u"Menu.bmp"));
    EXPECT_EQ(path.FullText(true), StoragePath(folder / "Games/Data/Menu.bmp"));
    EXPECT_TRUE(path.IsFile());

    // The current text goes in front, so the first ".." undoes the file name.
    Path sibling = path;
    ASSERT_TRUE(sibling.Navigate(u"../../Readme.txt"));
    // The second ".." then leaves Data, so the name is looked up in Games.
    EXPECT_EQ(sibling.FullText(true), StoragePath(folder / "Games/Readme.txt"));
    EXPECT_EQ(ReadThrough(sibling), "readme");

    Path up = path;
    ASSERT_TRUE(up.Navigate(u".."));
    EXPECT_EQ(up.FullText(true), StoragePath(folder / "Games/Data"));
    ASSERT_TRUE(up.Up());
    EXPECT_EQ(up.FullText(true), StoragePath(folder / "Games"));

    Path unchanged = path;
    // A failed Navigate must leave the path as it was, so a caller can go on using it.
    EXPECT_FALSE(unchanged.Navigate(u"Nowhere/At/All"));
    EXPECT_EQ(unchanged.FullText(true), path.FullText(true));

    // A path made from text alone has no directory under it. The first Up takes the text away, the
    // second finds nothing to remove and fails, and OpenFile has nowhere to look.
    Path bare(String(u"x"));
    EXPECT_TRUE(bare.Up());
    EXPECT_TRUE(bare.Text().IsEmpty());
    EXPECT_FALSE(bare.Up());
    EXPECT_FALSE(Path(String(u"x")).OpenFile(kOpenRead, false));
}

TEST_F(StorageTreeTest, OpenFileCreatesOnlyWhenAsked)
{
    RefPointer<Directory> top = Top();
    // The refusal has to be tested first: once the file is made, the same call would have
    // something to open.
    EXPECT_FALSE(top->OpenFile(u"Games/New.bin", kOpenRead | kOpenWrite, false));
    RefPointer<File> made = top->OpenFile(u"Games/New.bin", kOpenRead | kOpenWrite, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetSize(), 0u);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Games/New.bin"));
}

TEST_F(StorageTreeTest, SeekStopsAtTheSize)
{
    RefPointer<File> file = Top()->OpenFile(u"Games/Readme.txt", kOpenRead, false);
    ASSERT_TRUE(file);
    // The file holds six bytes, so position 6 is its end and still allowed, while 7 lies beyond
    // it.
    EXPECT_TRUE(file->Seek(6));
    EXPECT_EQ(file->Tell(), 6u);
    EXPECT_FALSE(file->Seek(7));
    char byte;
    uint64_t read = 99;
    // Only one of the two bytes asked for exists at offset 5. The count starts at 99 so that a
    // call which failed without setting it would show.
    EXPECT_FALSE(file->ReadAt(5, 2, &byte, &read)) << "a short read is a failure";
    EXPECT_EQ(read, 1u);
}

TEST_F(StorageTreeTest, CopyRangeHandlesOverlapInBothDirections)
{
    std::vector<uint8_t> original(200);
    // Each byte equals its own offset, and 200 values fit a byte without repeating, so a misplaced
    // byte tells where it came from.
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = uint8_t(i);
    WriteFile(folder / "range.bin", original);
    struct Case {
        uint64_t from, to, count;
    } cases[] = { { 0, 10, 100 }, { 10, 0, 100 }, { 0, 100, 100 }, { 50, 50, 10 } };
    // The pairs cover a target ahead of its source, one behind it, one that just touches it and
    // one equal to it. Copying 0 to 10 byte by byte from the front would read offset 10 after it
    // had been overwritten; 10 to 0 has the same trouble from the back.
    for (const Case& c : cases) {
        WriteFile(folder / "range.bin", original);
        RefPointer<File> file = Top()->OpenFile(u"range.bin", kOpenRead | kOpenWrite, false);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->CopyRange(c.from, c.to, c.count));
        // The file object is let go before the file is read natively.
        file = nullptr;
        std::vector<uint8_t> expected = original;
        // Built from the untouched original, so overlap cannot disturb the expected bytes.
        for (uint64_t i = 0; i < c.count; ++i)
            expected[size_t(c.to + i)] = original[size_t(c.from + i)];
        EXPECT_EQ(ReadFile(folder / "range.bin"), expected) << c.from << "->" << c.to;
    }
}

TEST_F(StorageTreeTest, CopyKeepsAnExistingTargetUnlessOverwriting)
{
    WriteFile(folder / "Target.txt", "keep");
    RefPointer<Directory> top = Top();
    RefPointer<Directory> games = top->OpenDirectory(u"Games", false);
    // A false result alone would not prove that the target survived, so its text is read as well.
    EXPECT_FALSE(games->Copy(u"Readme.txt", *top, u"Target.txt", false));
    EXPECT_EQ(ReadText(folder / "Target.txt"), "keep");
    EXPECT_TRUE(games->Copy(u"Readme.txt", *top, u"Target.txt", true));
    EXPECT_EQ(ReadText(folder / "Target.txt"), "readme");
}

TEST_F(StorageTreeTest, CopyAndMoveWholeFolders)
{
    RefPointer<Directory> top = Top();
    ASSERT_TRUE(top->Copy(u"Games", *top, u"Copy", false));
    EXPECT_EQ(ReadText(folder / "Copy/Data/Menu.bmp"), "menu");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Copy/Empty"));
    // The target lies inside the source, so a copy that went ahead could meet the entries it had
    // just made.
    EXPECT_FALSE(top->Copy(u"Games", *top->OpenDirectory(u"Games/Data", false), u"Inside", false))
        << "a folder cannot be copied into itself";
    ASSERT_TRUE(top->Rename(u"Copy", u"Moved"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Copy"));
    EXPECT_EQ(ReadText(folder / "Moved/Readme.txt"), "readme");
}

TEST_F(StorageTreeTest, RemovingReadOnlyEntriesNeedsForce)
{
    WriteFile(folder / "Locked/file.txt", "x");
    ::chmod((folder / "Locked/file.txt").c_str(), 0444);
    RefPointer<Directory> top = Top();
    // Natively, deleting a file needs write access to its folder, not to the file, so this refusal
    // is a rule of the storage tree. It must come before anything is deleted, which the next check
    // confirms.
    EXPECT_FALSE(top->Remove(u"Locked", false));
    EXPECT_TRUE(std::filesystem::exists(folder / "Locked/file.txt"));
    EXPECT_TRUE(top->Remove(u"Locked", true));
    EXPECT_FALSE(std::filesystem::exists(folder / "Locked"));
    // Force does not turn a missing entry into a success.
    EXPECT_FALSE(top->Remove(u"Locked", true));
}

TEST_F(StorageTreeTest, AttributesAndTimesOfNativeEntries)
{
    WriteFile(folder / ".hidden", "h");
    RefPointer<Directory> top = Top();
    // The upper three bits are set beforehand to show that they survive the call, which fills in
    // the lower ones.
    uint8_t flags = 0xE0;
    ASSERT_TRUE(top->GetChildAttributes(u".hidden", flags));
    EXPECT_EQ(flags, 0xE0 | kAttributeReadable | kAttributeWritable | kAttributePersistent | kAttributeHidden);
    ASSERT_TRUE(top->SetChildAttributes(u".hidden", kAttributeReadable));
    // The writable bit is still set in flags from the first query, so the call has to clear bits
    // as well as set them.
    ASSERT_TRUE(top->GetChildAttributes(u".hidden", flags));
    EXPECT_FALSE(flags & kAttributeWritable);
    ASSERT_TRUE(top->GetChildAttributes(u"Games", flags));
    EXPECT_TRUE(flags & kAttributeDirectory);

    DirectoryElement::Times times;
    // The two times differ, so swapped fields would show.
    times.lastAccess = 132000000000000000ull;
    times.lastWrite = 131000000000000000ull;
    ASSERT_TRUE(top->SetChildTimes(u"Games/Readme.txt", times));
    DirectoryElement::Times read;
    ASSERT_TRUE(top->GetChildTimes(u"Games/Readme.txt", read));
    EXPECT_EQ(read.lastWrite, times.lastWrite);
    EXPECT_EQ(read.lastAccess, times.lastAccess);
    EXPECT_FALSE(top->SetChildTimes(u"Missing", times));
}

TEST_F(StorageTreeTest, EnumerateMatchesThePattern)
{
    WriteFile(folder / "Games/data.TRN", "");
    WriteFile(folder / "Games/data.trn.bak", "");
    BasicSet<Descriptor> entries;
    // A literal after a star need not end the name, so "*.trn" takes data.trn.bak along with
    // data.TRN and leaves out Readme.txt and the folders.
    Top()->OpenDirectory(u"Games", false)->Enumerate(u"*.trn", entries);
    std::vector<std::string> names;
    for (const Descriptor& entry : entries)
        names.push_back(entry.name.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string> { "data.TRN", "data.trn.bak" }));
    entries.clear();
    // The top folder holds just Games, so listed "." or ".." entries would raise the count.
    Top()->Enumerate(u"*", entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.begin()->IsDirectory());
    EXPECT_EQ(entries.begin()->size, 0u);
}

TEST(MatchPatternTest, Table)
{
    struct Case {
        const char16_t* name;
        const char16_t* pattern;
        bool match;
    } cases[] = {
        { u"DATA.trn", u"*.trn", true },
        { u"a.trn.bak", u"*.trn", true },
        { u"data", u"dat", false },
        { u"data", u"DATA", true },
        { u"anything", u"*", true },
        { u"", u"*", true },
        { u"menu01.bmp", u"menu*.BMP", true },
        { u"xmenu.bmp", u"menu*", false },
        { u"abcabd", u"a*b*d", true },
        { u"abc", u"a*c*c", false },
    };
    // In "a.trn.bak" the star takes "a", ".trn" matches and the rest is let through. Without a
    // star, "dat" must cover all of "data" and fails. Text before the first star is tied to the
    // start, so "menu*" rejects "xmenu.bmp". "a*c*c" needs two c's after the a, and "abc" has one.
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(c.name, c.pattern), c.match)
            << String(c.name).ToUtf8() << " ~ " << String(c.pattern).ToUtf8();
}

TEST(FoldersTest, NativeAndStoragePaths)
{
    EXPECT_EQ(NativeToStoragePath(u"/home/u/Title").ToUtf8(), "file/home/u/Title");
    EXPECT_EQ(NativeToStoragePath(u"/home//u/").ToUtf8(), "file/home/u");
    // A relative path has no place in the tree and gives empty text. The way back does the same
    // for "file/" with nothing after it and for a name outside "file".
    EXPECT_TRUE(NativeToStoragePath(u"relative/path").IsEmpty());
    EXPECT_EQ(StorageToNativePath(u"file/home/u/Title").ToUtf8(), "/home/u/Title");
    EXPECT_TRUE(StorageToNativePath(u"file/").IsEmpty());
    EXPECT_TRUE(StorageToNativePath(u"other/home").IsEmpty());
    EXPECT_EQ(ProgramRelativePath(u"/abs/Start.ini").ToUtf8(), "/abs/Start.ini");
    // A relative name is put below the current folder here; the absolute one above came back
    // unchanged.
    EXPECT_EQ(ProgramRelativePath(u"Start.ini").ToUtf8(), std::filesystem::current_path().string() + "/Start.ini");
}

TEST(FoldersTest, SpecialFoldersAndTheDiscOverride)
{
    RefPointer<Directory> data = GetFolder(kFolderApplicationData);
    ASSERT_TRUE(data) << "the test environment overrides the application-data folder";
    EXPECT_EQ(StorageToNativePath(data->GetName(true)).ToUtf8(), Platform::ApplicationDataFolder());
    EXPECT_TRUE(GetFolder(kFolderTemporary));
    EXPECT_TRUE(GetFolder(kFolderProgram));
    // A folder constant with no folder behind it and a number that names none both give null.
    EXPECT_FALSE(GetFolder(kFolderFavourites));
    EXPECT_FALSE(GetFolder(99));

    TempFolder disc;
    WriteFile(disc / "ident", "KOLVO-DISC-1 and more");
    SetDiscOverride(disc.Path());
    struct Case {
        const char16_t* ident;
        bool found;
    } cases[] = { { u"KOLVO-DISC-1", true }, { u"KOLVO-DISC-2", false }, { u"KOLVO-DISC-1 and more!", false } };
    // The ident has to match the start of the file and may be shorter than it. The last row has
    // one character more than the 21 in the file, so it fails although everything before that
    // agrees.
    for (const Case& c : cases) {
        // Nothing gives the override folder a label, yet the lookup succeeds, so the ident alone
        // decides here.
        Path root = FindVolume(u"ANY LABEL", c.ident);
        EXPECT_EQ(!root.IsEmpty(), c.found) << String(c.ident).ToUtf8();
        if (c.found) {
            EXPECT_EQ(root.FullText(true), StoragePath(disc.Path()));
            EXPECT_TRUE(root.IsDirectory());
        }
    }
    // The override is not tied to this test, so it is set again here, ahead of a lookup that must
    // find nothing.
    SetDiscOverride(std::string());
    EXPECT_TRUE(FindVolume(u"NO SUCH LABEL ANYWHERE", u"x").IsEmpty());
}

} // namespace
} // namespace KOLVO::Testing
