/*
 * Checks that an archive data.trn behaves like a folder named data: it can be listed, read,
 * written, shared and removed from through the ordinary directory and file calls. SetUp packs a
 * small native tree into the archive, and most tests then reach it by opening "data" in the title
 * folder, which mounts it on demand. The mount lasts while something refers to it, so tests drop
 * their pointers when they want the next read to come from a fresh mount. The read-only test
 * mounts a volume by hand instead.
 */
#include "StorageTestSupport.h"

#include "storage/File.h"
#include "storage/RootDirectory.h"
#include "storage/TarnStorageDirectory.h"
#include "storage/TarnStorageVolume.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

// Packs the native folder "source" into the archive "title/data.trn".
class TarnVolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(folder / "source/Menu.bmp", "menu bitmap");
        WriteFile(folder / "source/Sub/Deep/Note.txt", "deep note");
        WriteFile(folder / "source/Sub/Other.txt", "other");
        std::filesystem::create_directories(folder / "source/EmptyFolder");
        std::filesystem::create_directories(folder / "title");
        Pack(folder / "title/data.trn");
    }

    // Creates the archive, mounts a new volume on it and copies the source tree in. A failed
    // ASSERT leaves just this function, but gtest then skips the test body, since the failure is
    // fatal and happens during SetUp.
    void Pack(const std::string& archive)
    {
        WriteFile(archive, "");
        RefPointer<TarnFile> file(new TarnFile());
        ASSERT_TRUE(file->OpenArchive(NativePath(archive), kOpenRead | kOpenWrite, true));
        RefPointer<Directory> scratch = NativeDirectory(folder.Path());
        auto* volume = new TarnStorageVolume(file.Get());
        // Owns the volume until the end of the function; the raw pointer stays for the calls that
        // Object does not offer.
        RefPointer<Object> hold(volume);
        ASSERT_TRUE(volume->Mount(true, u"packing", scratch.Get()));
        RefPointer<Directory> root = volume->GetRootDirectory();
        RefPointer<Directory> source = scratch->OpenDirectory(u"source", false);
        BasicSet<Descriptor> entries;
        source->Enumerate(u"*", entries);
        // Only the top level is listed here: Copy on a folder entry brings its subtree along,
        // which is how Sub/Deep/Note.txt gets in.
        for (const Descriptor& entry : entries)
            ASSERT_TRUE(source->Copy(entry.name, *root, entry.name, false)) << entry.name.ToUtf8();
        ASSERT_TRUE(volume->Verify());
    }

    RefPointer<Directory> Title() { return NativeDirectory(folder / "title"); }

    TempFolder folder;
};

TEST_F(TarnVolumeTest, AFolderHoldingDataTrnHasTheDirectoryData)
{
    RefPointer<Directory> data = Title()->OpenDirectory(u"data", false);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->GetVolume());
    EXPECT_EQ(data->GetName(true), StoragePath(folder / "title/data"));
    BasicSet<Descriptor> entries;
    data->Enumerate(u"*", entries);
    // Folders are written with a slash and files with their size, so "menu bitmap" gives
    // Menu.bmp:11. Comparing whole lists also fixes the order of enumeration.
    std::vector<std::string> names;
    for (const Descriptor& entry : entries)
        names.push_back(entry.name.ToUtf8() + (entry.IsDirectory() ? "/" : ":" + std::to_string(entry.size)));
    EXPECT_EQ(names, (std::vector<std::string> { "EmptyFolder/", "Menu.bmp:11", "Sub/" }));

    // Case is ignored both in the name that stands for the archive and in the names inside it. A
    // folder opened as a file reads as missing, just like an absent name.
    struct Case {
        const char* path;
        const char* content;
    } cases[] = {
        { "title/data/Menu.bmp", "menu bitmap" },
        { "title/DATA/menu.BMP", "menu bitmap" },
        { "title/data/Sub/Deep/Note.txt", "deep note" },
        { "title/data/Sub/../Sub/./Other.txt", "other" },
        { "title/data/Sub/Missing.txt", "<missing>" },
        { "title/data/EmptyFolder", "<missing>" },
        { "title/nodata/Menu.bmp", "<missing>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadThrough(NativePath(folder / c.path)), c.content) << c.path;
    EXPECT_EQ(Title()->OpenDirectory(u"data/Sub/Deep", false)->GetVolume().Get(), data->GetVolume().Get())
        << "the archive is mounted once while it is referenced";
    // While data is alive, another spelling of its name must give the same directory object, not a
    // second one.
    EXPECT_EQ(Title()->OpenDirectory(u"Data", false).Get(), data.Get());
}

TEST_F(TarnVolumeTest, FilesWrittenIntoTheArchiveReadBackAndKeepItValid)
{
    {
        // The block ends before the file is read back, because made shares nothing and would keep
        // a second handle from opening.
        RefPointer<Directory> data = Title()->OpenDirectory(u"data", false);
        ASSERT_TRUE(data);
        RefPointer<File> made = data->OpenFile(u"Sub/New.txt", kOpenRead | kOpenWrite, true);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetSize(), 0u);
        DirectoryElement::Times times;
        made->GetTimes(times);
        EXPECT_EQ(times, DirectoryElement::Times());
        uint8_t flags = 0;
        made->GetAttributes(flags);
        EXPECT_EQ(flags, kAttributeReadable | kAttributeWritable | kAttributePersistent);
        ASSERT_TRUE(made->Write(5, "hello", nullptr));
        ASSERT_TRUE(made->Write(6, " world", nullptr));
        // The two writes leave 5 + 6 = 11 bytes with the position at the end. Cutting the size to
        // 8 keeps "hello wo" and must pull the position back to 8.
        ASSERT_TRUE(made->SetSize(8));
        EXPECT_EQ(made->Tell(), 8u);
        ASSERT_TRUE(data->MakeDirectory(u"Made"));
        EXPECT_FALSE(data->MakeDirectory(u"made")) << "names ignore case";
        EXPECT_FALSE(data->MakeDirectory(u"a\\b"));
        ASSERT_TRUE(data->GetVolume()->Verify());
    }
    EXPECT_EQ(ReadThrough(NativePath(folder / "title/data/Sub/New.txt")), "hello wo");
    EXPECT_TRUE(NativePath(folder / "title/data/Made").IsDirectory());
    EXPECT_EQ(ReadThrough(NativePath(folder / "title/data/Sub/Deep/Note.txt")), "deep note");
}

TEST_F(TarnVolumeTest, SharingRules)
{
    RefPointer<Directory> data = Title()->OpenDirectory(u"data", false);
    ASSERT_TRUE(data);
    RefPointer<File> first = data->OpenChildFile(u"Menu.bmp", kOpenRead | kOpenShareRead, false);
    ASSERT_TRUE(first);
    // Sharing is checked both ways: the new handle's access must be allowed by the open one, and
    // the open one's access by the new one. Each handle opened in the loop closes within its own
    // statement, so every case is tested against first alone.
    struct Case {
        const char* what;
        uint8_t mode;
        bool opens;
    } cases[] = {
        { "a second sharing reader", kOpenRead | kOpenShareRead, true },
        { "a writer while the first does not share writing", kOpenWrite | kOpenShareRead, false },
        { "a reader that shares nothing while one reads", kOpenRead, false },
        { "a reader sharing reading and writing", kOpenRead | kOpenShareRead | kOpenShareWrite, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(data->OpenChildFile(u"Menu.bmp", c.mode, false)), c.opens) << c.what;

    RefPointer<File> alone = data->OpenFile(u"Sub/Other.txt", kOpenRead | kOpenWrite, false);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(data->OpenFile(u"Sub/Other.txt", kOpenRead | kOpenShareRead | kOpenShareWrite, false))
        << "nothing opens beside a handle that shares nothing";
    EXPECT_FALSE(data->OpenDirectory(u"Sub", false)->Remove(u"Other.txt", true)) << "an open file stays";
    EXPECT_FALSE(data->Remove(u"Sub", true)) << "and so does its folder";
    // Closing the last handle lifts the block, so the same removal now succeeds.
    alone = nullptr;
    EXPECT_TRUE(data->OpenDirectory(u"Sub", false)->Remove(u"Other.txt", false));
}

TEST_F(TarnVolumeTest, RemovingAFolderTakesItsWholeSubtree)
{
    RefPointer<Directory> data = Title()->OpenDirectory(u"data", false);
    // This folder object is held across the removal, to show that its calls fail cleanly once its
    // place in the tree is gone.
    RefPointer<Directory> deep = data->OpenDirectory(u"Sub/Deep", false);
    ASSERT_TRUE(deep);
    ASSERT_TRUE(data->Remove(u"Sub", false));
    EXPECT_FALSE(data->Exists(u"Sub"));
    EXPECT_FALSE(deep->IsChildFile(u"Note.txt")) << "a live folder of the removed subtree is cut off";
    EXPECT_FALSE(deep->OpenChildFile(u"Note.txt", kOpenRead, false));
    EXPECT_FALSE(deep->MakeDirectory(u"x"));
    EXPECT_TRUE(data->GetVolume()->Verify());
    deep = nullptr;
    EXPECT_EQ(ReadThrough(Path(data.Get(), u"Menu.bmp")), "menu bitmap");
    // Dropping the last reference ends the mount, so the reads below depend on what the removal
    // left on disk.
    data = nullptr;
    EXPECT_EQ(ReadThrough(NativePath(folder / "title/data/Menu.bmp")), "menu bitmap") << "after a fresh mount";
    EXPECT_FALSE(NativePath(folder / "title/data/Sub").IsDirectory());
}

TEST_F(TarnVolumeTest, AReadOnlyArchiveMasksAndRefusesWrites)
{
    RefPointer<TarnFile> file(new TarnFile());
    // Opened by hand for reading only, since the mount made through the title folder is writable.
    ASSERT_TRUE(file->OpenArchive(NativePath(folder / "title/data.trn"), kOpenRead, false));
    auto* volume = new TarnStorageVolume(file.Get());
    RefPointer<Object> hold(volume);
    ASSERT_TRUE(volume->Mount(false, u"readonly", Title().Get()));
    RefPointer<Directory> root = volume->GetRootDirectory();
    EXPECT_FALSE(volume->IsWritable());
    EXPECT_FALSE(root->MakeDirectory(u"New"));
    EXPECT_FALSE(root->OpenChildFile(u"Menu.bmp", kOpenRead | kOpenWrite | kOpenShareRead, false));
    EXPECT_FALSE(root->OpenChildFile(u"Created.txt", kOpenRead | kOpenWrite, true));
    EXPECT_FALSE(root->Remove(u"Menu.bmp", true));
    RefPointer<File> menu = root->OpenChildFile(u"Menu.bmp", kOpenRead | kOpenShareRead, false);
    ASSERT_TRUE(menu);
    uint8_t flags = 0;
    menu->GetAttributes(flags);
    // A writable mount also reports the writable and persistent flags; here both are masked out.
    EXPECT_EQ(flags, kAttributeReadable);
    BasicSet<Descriptor> entries;
    root->Enumerate(u"*", entries);
    for (const Descriptor& entry : entries)
        EXPECT_FALSE(entry.attributes & (kAttributeWritable | kAttributePersistent)) << entry.name.ToUtf8();
    root->GetAttributes(flags);
    EXPECT_EQ(flags, kAttributeDirectory | kAttributeReadable);
}

TEST_F(TarnVolumeTest, DamagedArchivesAreRefusedLikeMissingNames)
{
    std::vector<uint8_t> good = ReadFile(folder / "title/data.trn");
    RefPointer<TarnFile> probe(new TarnFile());
    ASSERT_TRUE(probe->OpenArchive(NativePath(folder / "title/data.trn"), kOpenRead, false));
    // The positions come from the archive itself, so the cases need only offsets within each
    // chunk's data. Both pointers are dropped before the file is rewritten.
    RefPointer<TarnChunk> volume = probe->GetChild(0, TarnStorageVolume::kTagVolume);
    uint64_t information = volume->GetChild(0, TarnStorageVolume::kTagInformation)->DataPosition();
    uint64_t tree = volume->GetChild(0, TarnStorageVolume::kTagTree)->DataPosition();
    volume = nullptr;
    probe = nullptr;
    // Every case changes one byte. The entry count starts at tree + 16 and the first entry at tree
    // + 20. That entry is EmptyFolder, whose 11 characters take 2 * 11 bytes, which puts the low
    // byte of its size at tree + 57.
    struct Case {
        const char* what;
        uint64_t offset;
        uint8_t value;
    } cases[] = {
        { "volume version", information + 1, 2 },
        { "tree type", tree + 1, 7 },
        { "entry count", tree + 2 + 4 + 2 + 8, 0x7F },
        { "entry type", tree + 2 + 4 + 2 + 8 + 4 + 1, 9 },
        { "entry size below a header", tree + 2 + 4 + 2 + 8 + 4 + 2 + 4 + 2 * 11 + 2 + 7, 1 },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[size_t(c.offset)] = c.value;
        WriteFile(folder / "title/data.trn", bad);
        EXPECT_FALSE(Title()->OpenDirectory(u"data", false)) << c.what;
        EXPECT_EQ(ReadThrough(NativePath(folder / "title/data/Menu.bmp")), "<missing>") << c.what;
    }
    // One byte short, the file no longer matches its recorded size.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    WriteFile(folder / "title/data.trn", truncated);
    EXPECT_FALSE(Title()->OpenDirectory(u"data", false));

    // A real folder of the name is found before the archive beside it.
    WriteFile(folder / "title/data.trn", good);
    // Shows that the archive is good again, so the folder made next wins by lookup order and not
    // because the mount fails.
    ASSERT_TRUE(Title()->OpenDirectory(u"data", false));
    std::filesystem::create_directories(folder / "title/data");
    WriteFile(folder / "title/data/Menu.bmp", "folder wins");
    EXPECT_EQ(ReadThrough(NativePath(folder / "title/data/Menu.bmp")), "folder wins");
}

} // namespace
} // namespace KOLVO::Testing
