// Disc images open as folders of the storage tree: images made by two
// independent encoders, with and without Joliet and Rock Ridge names, and
// their raw .cue/.bin copies read alike; damaged and hostile images fail
// with one error that says what is wrong.
#include "StorageTestSupport.h"

#include "core/ErrorReporting.h"
#include "storage/File.h"
#include "storage/RootDirectory.h"
#include "storage/Volume.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

namespace fs = std::filesystem;

// The tree every image of these tests holds.
void MakeTree(const std::string& tree)
{
    // The texts and sizes here are repeated as literals in the tests, such as the 12 bytes of
    // "menu picture", so a change has to be made in both places.
    WriteFile(tree + "/Start.ini", "[App]\r\nProductName = Disc\r\n");
    WriteFile(tree + "/ident", "KOLVO-DISC-1");
    WriteFile(tree + "/Data/Menu.bmp", "menu picture");
    // 300000 bytes fill 146 sectors and part of another, enough for reads that cross many sector
    // boundaries.
    WriteFile(tree + "/Data/Movies/Big.mov", Pattern(300000));
    // A file without data checks that a size of zero opens and reads as empty instead of failing.
    WriteFile(tree + "/Data/Empty.txt", "");
    WriteFile(tree + "/A rather long name for a file.txt", "long");
}

// How an image is made from the tree.
struct Encoder {
    const char* name;
    // The start of a shell command; MakeImage appends "-o", the image and the tree.
    const char* command;
    // Whether long, mixed-case names survive (Joliet or Rock Ridge).
    bool longNames;
};

// The test instantiation picks these entries by index, so a new one belongs at the end. The last
// has neither -J nor -R and therefore loses long and mixed-case names.
const Encoder kEncoders[] = {
    { "XorrisoJolietRock", "xorriso -as mkisofs -quiet -J -R -V KOLVO_DISC", true },
    { "XorrisoRock", "xorriso -as mkisofs -quiet -R -V KOLVO_DISC", true },
    { "XorrisoJoliet", "xorriso -as mkisofs -quiet -J -V KOLVO_DISC", true },
    { "GenisoimageJolietRock", "genisoimage -quiet -J -R -V KOLVO_DISC", true },
    { "GenisoimagePlain", "genisoimage -quiet -V KOLVO_DISC", false },
};

// The form an image is read in.
enum class Form { Iso, CueMode1, CueMode2, BinBesideCue };

// One test parameter. The encoder points into kEncoders, whose static storage outlives the tests.
struct Case {
    const Encoder* encoder;
    Form form;
};

// Builds names such as "XorrisoJolietRockCueMode1". Gtest requires them to be unique and to hold
// only letters, digits and underscores, which is why encoder names have no spaces or dashes.
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    // Indexed by the value of Form, so the order has to follow its enumerators.
    static const char* const forms[] = { "Iso", "CueMode1", "CueMode2", "Bin" };
    return std::string(info.param.encoder->name) + forms[int(info.param.form)];
}

class DiscImageTest : public ::testing::TestWithParam<Case> {
protected:
    // Makes the image and gives the storage name of what opens as its root.
    std::string MakeImage(const Case& c)
    {
        MakeTree(folder / "tree");
        std::string iso = folder / "Title.iso";
        // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a
        // string.
        EXPECT_EQ(
            Shell(std::string(c.encoder->command) + " -o " + iso + " " + (folder / "tree"), folder / "log.txt"), 0)
            << ReadText(folder / "log.txt");
        switch (c.form) {
        case Form::Iso:
            return iso;
        case Form::CueMode1:
        case Form::CueMode2:
        case Form::BinBesideCue:
            // The three raw forms share one conversion of the finished ISO file, which produces
            // Raw.cue and Raw.bin. They differ only in the sector mode and in which of the two
            // files is opened.
            EXPECT_EQ(Shell(BinaryPath("bin/isocue") + (c.form == Form::CueMode2 ? " --mode2 " : " ") + iso + " "
                              + (folder / "Raw.cue"),
                          folder / "log.txt"),
                0)
                << ReadText(folder / "log.txt");
            return folder / (c.form == Form::BinBesideCue ? "Raw.bin" : "Raw.cue");
        }
        // No enumerator gets here; the return covers a value outside the enumeration.
        return std::string();
    }

    TempFolder folder;
};

TEST_P(DiscImageTest, ReadsLikeAFolder)
{
    std::string image = MakeImage(GetParam());
    bool longNames = GetParam().encoder->longNames;
    RefPointer<Directory> root = NativeDirectory(image);
    ASSERT_TRUE(root) << CurrentErrorRoot().Newest()->Description().ToUtf8();
    ASSERT_TRUE(root->GetVolume());
    EXPECT_FALSE(root->GetVolume()->IsWritable());
    // The root takes the file name of the image with its extension, not the volume label.
    EXPECT_EQ(root->Name().ToUtf8(), fs::path(image).filename().string());

    // Names are found whatever their letter case, also through "\".
    EXPECT_EQ(ReadThrough(NativePath(image + "/start.INI")), "[App]\r\nProductName = Disc\r\n");
    EXPECT_EQ(ReadThrough(NativePath(image + "/DATA/menu.bmp")), "menu picture");
    // The folder step lies inside the name given to OpenChildFile, so here the image itself has to
    // split it at the backslash.
    RefPointer<File> viaBackslash = root->OpenChildFile(u"data\\Menu.BMP", kOpenRead | kOpenShareRead, false);
    ASSERT_TRUE(viaBackslash);
    EXPECT_EQ(viaBackslash->GetSize(), 12u);
    // The path goes from Data to the root and then one step above it. Start.ini does exist in the
    // root, so an implementation that merely stopped there would open it and fail this check.
    EXPECT_FALSE(root->OpenChildFile(u"Data\\..\\..\\Start.ini", kOpenRead, false));
    EXPECT_EQ(ReadThrough(NativePath(image + "/Data/Empty.txt")), "");
    // The plain encoder shortens this name, so it cannot be looked up by its original spelling.
    if (longNames) {
        EXPECT_EQ(ReadThrough(NativePath(image + "/A rather long name for a file.txt")), "long");
    }

    // Reads in place, across sector boundaries and from any position.
    std::string expected = Pattern(300000);
    Path movie = NativePath(image + "/Data/Movies/Big.mov");
    RefPointer<File> file = movie.OpenFile(kOpenRead | kOpenShareRead, false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), expected.size());
    // Every pair stays inside the file, the farthest ending at 150001 + 70000 = 220001. The pairs
    // cover a read within a sector, one that starts on the last byte of a sector, and long ones
    // over many sectors.
    for (uint64_t offset : { uint64_t(0), uint64_t(1), uint64_t(2047), uint64_t(2048), uint64_t(150001) }) {
        for (uint64_t count : { uint64_t(1), uint64_t(2048), uint64_t(70000) }) {
            std::string got(count, '\0');
            uint64_t read = 0;
            ASSERT_TRUE(file->ReadAt(offset, count, got.data(), &read)) << offset << "+" << count;
            EXPECT_EQ(read, count);
            EXPECT_EQ(got, expected.substr(offset, count)) << offset << "+" << count;
        }
    }
    std::string tail(100, '\0');
    uint64_t read = 0;
    // A read that runs past the end reports failure but still delivers what there is: the last 10
    // bytes, with the count set to match.
    EXPECT_FALSE(file->ReadAt(expected.size() - 10, 100, tail.data(), &read));
    EXPECT_EQ(read, 10u);
    EXPECT_EQ(tail.substr(0, 10), expected.substr(expected.size() - 10));
    // The end itself is a valid position, while one byte beyond it is not.
    EXPECT_TRUE(file->Seek(expected.size()));
    EXPECT_FALSE(file->Seek(expected.size() + 1));

    // Nothing is written to an image.
    EXPECT_FALSE(root->OpenChildFile(u"Start.ini", kOpenRead | kOpenWrite, false));
    EXPECT_FALSE(root->OpenChildFile(u"New.txt", kOpenRead | kOpenWrite, true));
    EXPECT_FALSE(root->MakeDirectory(u"New"));
    EXPECT_FALSE(root->Remove(u"Start.ini", true));
    // This handle was opened for reading, and writing through it must fail as well.
    EXPECT_FALSE(file->Write(1, "x", nullptr));
    uint8_t flags = 0;
    ASSERT_TRUE(root->GetChildAttributes(u"Data", flags));
    // Compared for equality, so any further flag, such as one for writing, would fail the test.
    EXPECT_EQ(flags, kAttributeDirectory | kAttributeReadable);

    // Lists only the root level: the four entries made there, without those inside Data.
    BasicSet<Descriptor> entries;
    root->Enumerate(u"*", entries);
    std::vector<std::string> names;
    for (const Descriptor& entry : entries)
        names.push_back(entry.name.ToUtf8());
    if (longNames) {
        // The set hands its names over with capitals before small letters, so "ident" comes after
        // "Start.ini".
        EXPECT_EQ(
            names, (std::vector<std::string> { "A rather long name for a file.txt", "Data", "Start.ini", "ident" }));
    } else {
        // The plain encoder changes the spelling of the names, so only their number is compared.
        EXPECT_EQ(names.size(), 4u);
    }
    BasicSet<Descriptor> movies;
    // The pattern may contain folders before the wildcard, and both parts match regardless of
    // letter case.
    root->Enumerate(u"data/movies/*.MOV", movies);
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies.begin()->size, expected.size());
    // Zero would mean that the date recorded in the image had not reached the descriptor.
    EXPECT_NE(movies.begin()->times.lastWrite, 0u);
    EXPECT_TRUE(root->GetVolume()->Verify());
}

// Every encoder is read as an ISO file. The raw forms use just two of them, since converting
// sectors does not depend on which names an image holds.
INSTANTIATE_TEST_SUITE_P(Encoders, DiscImageTest,
    ::testing::Values(Case { &kEncoders[0], Form::Iso }, Case { &kEncoders[1], Form::Iso },
        Case { &kEncoders[2], Form::Iso }, Case { &kEncoders[3], Form::Iso }, Case { &kEncoders[4], Form::Iso },
        Case { &kEncoders[0], Form::CueMode1 }, Case { &kEncoders[0], Form::CueMode2 },
        Case { &kEncoders[3], Form::CueMode1 }, Case { &kEncoders[0], Form::BinBesideCue }),
    CaseName);

class DiscImageContentTest : public ::testing::Test {
protected:
    // Expects the caller to have filled the "tree" folder. The options go into a shell command as
    // they are, so an option value with spaces needs quotes of its own.
    std::string Make(const std::string& options)
    {
        std::string iso = folder / "Title.iso";
        EXPECT_EQ(
            Shell("xorriso -as mkisofs -quiet " + options + " -o " + iso + " " + (folder / "tree"), folder / "log"), 0)
            << ReadText(folder / "log");
        return iso;
    }
    TempFolder folder;
};

// The archive is packed from a folder beside the tree, so its files can be reached only through
// data.trn. It is opened as "data", without the extension, just as if it were a folder.
TEST_F(DiscImageContentTest, ArchivesInsideAnImageMountAsInAFolder)
{
    WriteFile(folder / "packed/Menu.bmp", "packed menu");
    WriteFile(folder / "packed/Sub/Note.txt", "packed note");
    // No file has been written to the tree yet, and the archive tool needs the folder to put its
    // output in.
    fs::create_directories(folder / "tree");
    ASSERT_EQ(Shell(BinaryPath("bin/trn") + " create " + (folder / "tree/data.trn") + " " + (folder / "packed"),
                  folder / "log"),
        0)
        << ReadText(folder / "log");
    std::string iso = Make("-J -R -V PACKED");
    EXPECT_EQ(ReadThrough(NativePath(iso + "/data/menu.bmp")), "packed menu");
    EXPECT_EQ(ReadThrough(NativePath(iso + "/DATA/sub/note.txt")), "packed note");
    RefPointer<Directory> data = NativeDirectory(iso + "/data");
    ASSERT_TRUE(data && data->GetVolume());
    // An archive inside an image has to be read-only like the image that holds it.
    EXPECT_FALSE(data->GetVolume()->IsWritable());
}

TEST_F(DiscImageContentTest, TheLabelIsTheVolumeIdentifier)
{
    WriteFile(folder / "tree/a.txt", "a");
    // The inner quotes are for the shell, which would otherwise split the label into three
    // arguments.
    std::string iso = Make("-J -R -V \"Demo Disc 1\"");
    RefPointer<Directory> root = NativeDirectory(iso);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->GetVolume());
    EXPECT_EQ(root->GetVolume()->GetLabel().ToUtf8(), "Demo Disc 1");
}

TEST_F(DiscImageContentTest, RockRidgeNamesTooLongForTheirRecordContinueElsewhere)
{
    // With its extension the name has 244 characters. A directory record stores its length in one
    // byte, so it ends at 255, and the 33 fixed bytes plus this name already exceed that. There is
    // no -J either, so the long name can come only from the Rock Ridge continuation.
    std::string name(240, 'n');
    name += ".txt";
    WriteFile(folder / ("tree/" + name), "continued");
    std::string iso = Make("-R -V LONG");
    EXPECT_EQ(ReadThrough(NativePath(iso + "/" + name)), "continued");
}

TEST_F(DiscImageContentTest, DeepFoldersMovedAsideShowWhereTheyWere)
{
    // Rock Ridge keeps folders below the eighth level elsewhere and links
    // them back.
    std::string deep = folder / "tree";
    // Twelve levels are enough for the encoder to move the deeper ones. The lookup below follows
    // the original path in another letter case, so it passes only if the links are resolved.
    for (int level = 0; level < 12; ++level)
        deep += "/Level" + std::to_string(level);
    WriteFile(deep + "/Bottom.txt", "bottom");
    std::string iso = Make("-R -V DEEP");
    std::string inside = iso;
    for (int level = 0; level < 12; ++level)
        inside += "/level" + std::to_string(level);
    EXPECT_EQ(ReadThrough(NativePath(inside + "/bottom.TXT")), "bottom");
}

// The sectors of an image, to damage.
class Image {
public:
    // Takes its own copy of the bytes, so damage never reaches the good image on disk.
    explicit Image(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }

    // The directory record whose name begins with these bytes.
    size_t Record(const std::string& name) const
    {
        // The scan starts after the 16 sectors that precede the descriptors and tries each
        // position as the start of a name. In a directory record the name lies at offset 33 and
        // its length at offset 32, hence the steps back by 1 and by 33.
        for (size_t at = 16 * 2048 + 33; at + name.size() < m_bytes.size(); ++at) {
            size_t length = m_bytes[at - 1];
            // A plain record is exactly its fixed part, its name and padding.
            if (std::memcmp(m_bytes.data() + at, name.data(), name.size()) == 0 && length >= name.size()
                && m_bytes[at - 33] == 33 + length + (length % 2 ? 0 : 1))
                return at - 33;
        }
        // Marks the test as failed if the encoder wrote no such record; the 0 only gives the
        // caller something to return.
        ADD_FAILURE() << "no record named " << name;
        return 0;
    }
    // Reads the first, little-endian half of a field that SetBoth writes.
    uint32_t Little(size_t at) const
    {
        return uint32_t(m_bytes[at]) | uint32_t(m_bytes[at + 1]) << 8 | uint32_t(m_bytes[at + 2]) << 16
            | uint32_t(m_bytes[at + 3]) << 24;
    }
    // Sets a both-byte-order 32-bit field.
    void SetBoth(size_t at, uint32_t value)
    {
        // The little-endian copy comes first and the big-endian one after it: 0x01020304 is stored
        // as 04 03 02 01 01 02 03 04. Both are changed together so that a reader of either half
        // sees the same damage.
        for (int i = 0; i < 4; ++i) {
            m_bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
            m_bytes[at + 7 - size_t(i)] = uint8_t(value >> (8 * i));
        }
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// A plain image (no Joliet, no Rock Ridge) whose records the damage finds.
class HostileImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(folder / "tree/START.INI", "[App]\r\n");
        WriteFile(folder / "tree/AB", "ab");
        // The two nested folders are what the damage to INNER and SUB works on, and 5000 bytes
        // need three sectors, so the file can be cut in the middle.
        WriteFile(folder / "tree/SUB/INNER/FILE.TXT", Pattern(5000));
        ASSERT_EQ(Shell("genisoimage -quiet -V HOSTILE -o " + (folder / "good.iso") + " " + (folder / "tree"),
                      folder / "log"),
            0)
            << ReadText(folder / "log");
        // The undamaged image has to mount; otherwise each damaged one might be refused for a
        // reason that has nothing to do with its damage.
        ASSERT_TRUE(NativeDirectory(folder / "good.iso"));
    }

    // The error the mount of these bytes gives; empty when it mounts.
    std::string Mount(const std::vector<uint8_t>& bytes, const std::string& name = "bad.iso")
    {
        WriteFile(folder / name, bytes);
        // Clears errors of earlier mounts, so the newest one afterwards belongs to these bytes.
        CurrentErrorRoot().Root().TrimTo(0);
        RefPointer<Directory> root = NativeDirectory(folder / name);
        if (root)
            return std::string();
        const ErrorTree* error = CurrentErrorRoot().Newest();
        return error ? error->Description().ToUtf8() : std::string("no error was reported");
    }

    Image Good() { return Image(ReadFile(folder / "good.iso")); }

    TempFolder folder;
};

TEST_F(HostileImageTest, DamageIsRefusedWithWhatIsWrong)
{
    struct Damage {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything and work only on
        // the image they are given.
        void (*spoil)(Image&);
        const char* expected;
    };
    // The offsets are those of a directory record: 2 for the first sector, 10 for the size, 32 for
    // the name length and 33 for the name. "truncated" keeps one of the three sectors of FILE.TXT.
    // Writing ".." over the first two letters of "AB." leaves "...", which is reported as ".."
    // because the closing dot of a name without extension is dropped, as in the row that expects
    // "AB".
    const Damage damages[] = {
        { "truncated",
            [](Image& image) { image.Bytes().resize((image.Little(image.Record("FILE.TXT") + 2) + 1) * 2048); },
            "\"SUB/INNER/FILE.TXT\" reaches past the end of the image" },
        { "cut before its descriptors", [](Image& image) { image.Bytes().resize(10 * 2048); },
            "too short to hold a file system" },
        { "not an image", [](Image& image) { std::memset(image.Bytes().data(), 'x', image.Bytes().size()); },
            "holds no ISO 9660 file system" },
        { "a file larger than the image",
            [](Image& image) { image.SetBoth(image.Record("FILE.TXT") + 10, 0xFFFFFF00u); },
            "\"SUB/INNER/FILE.TXT\" reaches past the end of the image" },
        { "a file far outside", [](Image& image) { image.SetBoth(image.Record("AB.") + 2, 0x7FFFFF00u); },
            "the file \"AB\" lies outside the image" },
        { "a folder holding itself",
            [](Image& image) {
                // INNER is made to start at the sector of its parent SUB, so a walk that did not
                // remember visited folders would never end.
                size_t sub = image.Record("SUB");
                image.SetBoth(image.Record("INNER") + 2, image.Little(sub + 2));
            },
            "\"SUB/INNER\" appears twice" },
        { "a folder holding the root",
            [](Image& image) { image.SetBoth(image.Record("SUB") + 2, image.Little(16 * 2048 + 156 + 2)); },
            "\"SUB\" appears twice" },
        { "a folder of no size", [](Image& image) { image.SetBoth(image.Record("INNER") + 10, 0); },
            "the folder \"SUB/INNER\" is damaged" },
        { "a huge folder", [](Image& image) { image.SetBoth(image.Record("INNER") + 10, 0x7FFFF000u); },
            "\"SUB/INNER\" reaches past the end of the image" },
        { "a record shorter than its fixed part", [](Image& image) { image.Bytes()[image.Record("START.INI")] = 20; },
            "holds a damaged entry" },
        { "a name longer than its record", [](Image& image) { image.Bytes()[image.Record("START.INI") + 32] = 200; },
            "holds a damaged entry" },
        { "a name with a slash", [](Image& image) { image.Bytes()[image.Record("START.INI") + 33 + 2] = '/'; },
            "an entry named \"ST/RT.INI\", which is no file name" },
        { "a name that climbs", [](Image& image) { std::memcpy(&image.Bytes()[image.Record("AB.") + 33], "..", 2); },
            "an entry named \"..\", which is no file name" },
        { "a sector size of its own",
            [](Image& image) {
                // The block size is a both-order field at offset 128 of the descriptor. Byte 129
                // is the high byte of its little-endian half and byte 130 that of its big-endian
                // half, so 0x0800 becomes 0x0400, 1024 bytes, in both.
                image.Bytes()[16 * 2048 + 129] = 0x04;
                image.Bytes()[16 * 2048 + 130] = 0x04;
            },
            "blocks of another size" },
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each row starts from a fresh copy, so damage does not add up.
        Image image = Good();
        damage.spoil(image);
        std::string error = Mount(image.Bytes());
        EXPECT_NE(error.find("The disc image \"" + (folder / "bad.iso") + "\" cannot be read: "), std::string::npos)
            << error;
        EXPECT_NE(error.find(damage.expected), std::string::npos) << error;
        // The reason has to fit on one line, even when it quotes names taken from the image.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(HostileImageTest, FoldersNestedTooDeepAreRefused)
{
    // Without relocation the tree keeps every level where it is.
    std::string deep = folder / "deep";
    // 70 levels are clearly more than the 64 the expected message allows, and the names are kept
    // to one letter to keep the path short.
    for (int level = 0; level < 70; ++level)
        deep += "/D";
    WriteFile(deep + "/F", "f");
    ASSERT_EQ(
        Shell("xorriso -as mkisofs -quiet -R -D -o " + (folder / "deep.iso") + " " + (folder / "deep"), folder / "log"),
        0)
        << ReadText(folder / "log");
    std::string error = Mount(ReadFile(folder / "deep.iso"));
    EXPECT_NE(error.find("nest deeper than 64 levels"), std::string::npos) << error;
}

TEST_F(HostileImageTest, CueSheetsThatNameNothingUsableAreRefused)
{
    WriteFile(folder / "missing.cue", "FILE \"nowhere.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    // Mount writes the same bytes back under the same name. The name is passed so that the file
    // keeps its .cue extension instead of becoming "bad.iso".
    EXPECT_NE(Mount(ReadFile(folder / "missing.cue"), "missing.cue").find("cannot be read"), std::string::npos);
    // Twenty sectors that exist and can be read, so the only thing left to object to is that the
    // sheet has audio and no data.
    WriteFile(folder / "sound.bin", std::vector<uint8_t>(2352 * 20, 0));
    WriteFile(folder / "sound.cue", "FILE \"sound.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    EXPECT_NE(Mount(ReadFile(folder / "sound.cue"), "sound.cue").find("names no data track"), std::string::npos);
}

} // namespace
} // namespace KOLVO::Testing
