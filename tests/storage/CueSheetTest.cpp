// Cue sheets as owners keep their discs: one ISO 9660 image written as a
// data track of every sector form, alone or ahead of audio tracks, in one
// file or a file per track, reads as the same folder; sheets that are
// wrong or hostile are refused with one line saying what is wrong.
#include "StorageTestSupport.h"

#include "core/ErrorReporting.h"
#include "storage/File.h"
#include "storage/Volume.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

namespace fs = std::filesystem;

// A raw CD sector wraps its data in sync, header and error correction bytes, while a cooked one is
// the 2048 data bytes alone. An audio sector also fills 2352 bytes, so raw data and audio can
// share one file and one sector count.
constexpr size_t kRawSector = 2352;
constexpr size_t kCookedSector = 2048;

using Bytes = std::vector<uint8_t>;

// Concatenates in the order given, which is how several tracks come to lie in one .bin file.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Sectors of digital silence, as between a data track and its audio.
Bytes Silence(size_t sectors)
{
    // Counts raw sectors, so 150 of them are the two seconds that "00:02:00" names in a sheet.
    return Bytes(sectors * kRawSector, 0);
}

// A sheet's time of a count of sectors.
std::string Time(size_t sectors)
{
    // There are 75 sectors in a second and 4500 in a minute. For 5000 sectors the minutes are 1,
    // the seconds 66 % 60 = 6 and the frames 5000 % 75 = 50, giving "01:06:50".
    auto two = [](size_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return two(sectors / 4500) + ":" + two(sectors / 75 % 60) + ":" + two(sectors % 75);
}

// The images every test lays out: a title's tree as an ISO file, as raw
// mode-1 and mode-2 tracks, and as a track recorded after 450 sectors of
// audio; and four seconds of sound as CD audio.
class Images {
public:
    // The steps depend on each other: the tree is written first, the ISO file is made from it, the
    // raw tracks are converted from the ISO file, and only then are the results read into memory.
    // Tests use the byte vectors and write them under names of their own.
    Images()
    {
        WriteFile(m_folder / "tree/Start.ini", "[App]\r\nProductName = Cue\r\n");
        WriteFile(m_folder / "tree/Data/Movies/Big.mov", Pattern(300000));
        WriteFile(m_folder / "tree/Data/Menu.bmp", "menu picture");
        std::string tree = m_folder / "tree";
        // -J and -R add Joliet and Rock Ridge names, and -V sets the label that ExpectTheTree
        // compares.
        Run("xorriso -as mkisofs -quiet -J -R -V CUE_DISC -o " + (m_folder / "disc.iso") + " " + tree);
        Run(BinaryPath("bin/isocue") + " " + (m_folder / "disc.iso") + " " + (m_folder / "mode1.cue"));
        Run(BinaryPath("bin/isocue") + " --mode2 " + (m_folder / "disc.iso") + " " + (m_folder / "mode2.cue"));
        // A file system made to begin at the disc's sector 450.
        Run("genisoimage -quiet -J -R -V CUE_DISC -C 0,450 -o " + (m_folder / "late.iso") + " " + tree);
        // The addresses inside this file system count from the start of the disc, so it reads
        // correctly only when 450 sectors lie before it. The sheet that uses it provides them as
        // 300 sectors of audio and a PREGAP of 00:02:00, which is 150 sectors that no file holds.
        Run(BinaryPath("bin/isocue") + " " + (m_folder / "late.iso") + " " + (m_folder / "late.cue"));
        Run("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=4 -f s16le -ac 2 -ar 44100 "
            + (m_folder / "audio.raw"));
        iso = ReadFile(m_folder / "disc.iso");
        mode1 = ReadFile(m_folder / "mode1.bin");
        mode2 = ReadFile(m_folder / "mode2.bin");
        late = ReadFile(m_folder / "late.bin");
        audio = ReadFile(m_folder / "audio.raw");
        // Four seconds at 44100 samples, two channels and two bytes are 705600 bytes, exactly 300
        // sectors. Any other length is rounded up and padded with zeros, since a track that ends
        // within a sector would shift what is joined after it.
        audio.resize((audio.size() + kRawSector - 1) / kRawSector * kRawSector, 0);
        // Mode 2 sectors without their 16 bytes of sync and header.
        for (size_t at = 0; at < mode2.size(); at += kRawSector)
            headerless.insert(headerless.end(), mode2.begin() + long(at + 16), mode2.begin() + long(at + kRawSector));
    }

    size_t IsoSectors() const { return iso.size() / kCookedSector; }
    size_t RawSectors(const Bytes& raw) const { return raw.size() / kRawSector; }

    // Everything but iso and headerless is in units of 2352 bytes; iso counts in 2048 and
    // headerless in 2336, so RawSectors does not apply to those two.
    Bytes iso, mode1, mode2, headerless, late, audio;

private:
    void Run(const std::string& command)
    {
        // Gtest allows ASSERT only in functions that return void, and a constructor is not one,
        // hence this helper. A failure leaves the helper, not the constructor that called it. The
        // tool's output goes to the log so that the failure message can quote it.
        ASSERT_EQ(Shell(command, m_folder / "log.txt"), 0) << command << "\n" << ReadText(m_folder / "log.txt");
    }

    TempFolder m_folder;
};

class CueSheetTest : public ::testing::Test {
protected:
    // One set of images serves the whole suite and is freed after its last test. Tests get it as
    // const, so one that needs damaged bytes has to copy them first.
    static void SetUpTestSuite() { s_images = new Images(); }
    static void TearDownTestSuite()
    {
        delete s_images;
        s_images = nullptr;
    }
    const Images& images() const { return *s_images; }

    // Lays out the files and the sheet; the sheet's native path.
    std::string LayOut(const std::vector<std::pair<std::string, Bytes>>& files, const std::string& sheet)
    {
        // The sheet is written last and under a fixed name, so a listed file called "Disc.cue"
        // would be overwritten. An empty sheet still creates an empty file.
        for (const auto& [name, bytes] : files)
            WriteFile(folder / name, bytes);
        WriteFile(folder / "Disc.cue", sheet);
        return folder / "Disc.cue";
    }

    // The error the mount gives; empty when it mounts.
    std::string MountError(const std::string& image)
    {
        // Drops errors left by earlier mounts; otherwise Newest() could return one of those when
        // this mount reports nothing.
        CurrentErrorRoot().Root().TrimTo(0);
        if (NativeDirectory(image))
            return std::string();
        const ErrorTree* error = CurrentErrorRoot().Newest();
        // A mount that fails silently gives a text of its own, so it cannot be mistaken for
        // success, which is the empty string.
        return error ? error->Description().ToUtf8() : std::string("no error was reported");
    }

    TempFolder folder;
    static Images* s_images;
};

Images* CueSheetTest::s_images = nullptr;

// What the title's tree reads as through an image.
void ExpectTheTree(const std::string& image)
{
    // The ASSERT checks leave only this function, so a caller goes on with its next form after a
    // failure.
    RefPointer<Directory> root = NativeDirectory(image);
    ASSERT_TRUE(root) << CurrentErrorRoot().Newest()->Description().ToUtf8();
    ASSERT_TRUE(root->GetVolume());
    EXPECT_EQ(root->GetVolume()->GetLabel().ToUtf8(), "CUE_DISC");
    // The tree holds "Start.ini", "Data" and "Big.mov"; the other spellings used here check that
    // lookup ignores letter case.
    EXPECT_EQ(ReadThrough(NativePath(image + "/start.ini")), "[App]\r\nProductName = Cue\r\n");
    EXPECT_EQ(ReadThrough(NativePath(image + "/Data/Menu.bmp")), "menu picture");
    std::string expected = Pattern(300000);
    RefPointer<File> movie = NativePath(image + "/data/movies/big.mov").OpenFile(kOpenRead | kOpenShareRead, false);
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->GetSize(), expected.size());
    // A read of 1000 bytes at 2047 takes one byte from the first sector and the rest from the
    // second, so it fails if header bytes between raw sectors leak into the data. The read at
    // 299000 ends exactly at the last byte of the file.
    for (uint64_t offset : { uint64_t(0), uint64_t(2047), uint64_t(150001), uint64_t(299000) }) {
        std::string got(1000, '\0');
        ASSERT_TRUE(movie->ReadAt(offset, got.size(), got.data(), nullptr)) << offset;
        EXPECT_EQ(got, expected.substr(offset, got.size())) << offset;
    }
    EXPECT_TRUE(root->GetVolume()->Verify());
}

TEST_F(CueSheetTest, EveryFormOfADataTrackReadsAsTheSameFolder)
{
    const Images& disc = images();
    std::string track1 = "FILE \"Disc.bin\" BINARY\n  TRACK 01 ";
    // The length of the data track in sectors, and so the time at which the next track begins in
    // the same file. In the mixed mode row, track 2 has INDEX 00 at this sector and INDEX 01 after
    // 150 sectors of silence; track 3 follows after one length of the audio.
    size_t raw = disc.RawSectors(disc.mode1);
    // Describes one way to store the tree: the files to write, the sheet, and the name to open. An
    // empty sheet means that no sheet is present, and such a row has to fill in the opened name.
    struct Form {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> files;
        std::string sheet;
        // The name opened: the sheet, unless given.
        std::string opened {};
    };
    // Where a row's sheet and files disagree, the sectors decide. Data starts at byte 16 of a raw
    // mode 1 sector but at byte 24 of a mode 2 form 1 sector, so believing a sheet that calls mode
    // 2 sectors mode 1 would shift everything by 8 bytes. In the row with sectors of two sizes,
    // the audio's time counts sectors, although those before it take 2048 bytes each and its own
    // take 2352.
    const Form forms[] = {
        { "cooked mode 1", { { "Disc.bin", disc.iso } }, track1 + "MODE1/2048\n    INDEX 01 00:00:00\n" },
        { "cooked mode 2", { { "Disc.bin", disc.iso } }, track1 + "MODE2/2048\n    INDEX 01 00:00:00\n" },
        { "raw mode 1", { { "Disc.bin", disc.mode1 } }, track1 + "MODE1/2352\n    INDEX 01 00:00:00\n" },
        { "raw mode 2 form 1", { { "Disc.bin", disc.mode2 } }, track1 + "MODE2/2352\n    INDEX 01 00:00:00\n" },
        { "mode 2 without headers", { { "Disc.bin", disc.headerless } },
            track1 + "MODE2/2336\n    INDEX 01 00:00:00\n" },
        { "mode 2 sectors the sheet calls mode 1", { { "Disc.bin", disc.mode2 } },
            track1 + "MODE1/2352\n    INDEX 01 00:00:00\n" },
        { "a pregap held in the file before INDEX 01", { { "Disc.bin", Join({ Silence(150), disc.mode1 }) } },
            track1 + "MODE1/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n" },
        { "mixed mode: audio tracks after the data in one file",
            { { "Disc.bin", Join({ disc.mode1, Silence(150), disc.audio, disc.audio }) } },
            track1 + "MODE1/2352\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 00 " + Time(raw)
                + "\n    INDEX 01 " + Time(raw + 150) + "\n  TRACK 03 AUDIO\n    INDEX 01 "
                + Time(raw + 150 + disc.RawSectors(disc.audio)) + "\n" },
        { "a cooked data track and audio in one file, sectors of two sizes",
            { { "Disc.bin", Join({ disc.iso, disc.audio }) } },
            track1 + "MODE1/2048\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 " + Time(disc.IsoSectors())
                + "\n" },
        { "a file per track, quoted names with spaces in another letter case",
            { { "Cue Disc (Track 1).bin", disc.mode1 },
                { "Cue Disc (Track 2).bin", Join({ Silence(150), disc.audio }) } },
            "FILE \"cue disc (track 1).BIN\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
            "FILE \"CUE DISC (TRACK 2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 "
            "00:02:00\n" },
        { "the data track after audio and a gap the files leave out",
            { { "Audio.bin", disc.audio }, { "Data.bin", disc.late } },
            "FILE \"Audio.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
            "FILE \"Data.bin\" BINARY\n  TRACK 02 MODE1/2352\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n" },
        { "a name in the Windows code page", { { "Caf\xC3\xA9.bin", disc.mode1 } },
            "FILE \"Caf\xE9.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n" },
        { "texts about the disc, lower-case words, a byte-order mark and CRLF", { { "Disc.bin", disc.mode1 } },
            "\xEF\xBB\xBFREM GENRE \"Game\r\nCATALOG 0000000000000\r\nPERFORMER \"Some \"one\"\r\n"
            "file \"Disc.bin\" binary\r\n  track 1 mode1/2352\r\n    FLAGS DCP\r\n    TITLE Data\r\n"
            "    index 1 0:0:0\r\n    POSTGAP 00:02:00\r\n" },
        { "a pair renamed after its sheet was written", { { "Disc.bin", disc.mode1 } },
            "FILE \"Old Name.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n" },
        { "the .bin opened for its sheet", { { "Disc.bin", disc.mode1 } },
            track1 + "MODE1/2352\n    INDEX 01 00:00:00\n", "Disc.bin" },
        { "a raw .bin whose sheet is lost", { { "Lone.bin", disc.mode2 } }, "", "Lone.bin" },
        { "an ISO file named .bin", { { "Lone.bin", disc.iso } }, "", "Lone.bin" },
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        // Clearing the folder matters for the rows about renamed or missing files: a .bin or sheet
        // left by an earlier row could be picked up instead and hide a failure.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        std::string sheet = LayOut(form.files, form.sheet);
        // LayOut has just written an empty Disc.cue, which is removed again so that the .bin
        // really stands alone.
        if (form.sheet.empty())
            fs::remove(sheet);
        ExpectTheTree(form.opened.empty() ? sheet : folder / form.opened);
    }
}

TEST_F(CueSheetTest, WrongAndHostileSheetsAreRefusedWithWhatIsWrong)
{
    const Images& disc = images();
    std::string data = "FILE \"Disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n";
    std::string start = data + "    INDEX 01 00:00:00\n";
    // The data as a second track, after a file that may be missing.
    std::string start2 = "FILE \"Disc.bin\" BINARY\n  TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n";
    // Far longer than a message should repeat: the expected text ends the name in "..." after a
    // run of its letters.
    std::string longName(10000, 'n');
    // The expected text is a part of the message, not all of it, so a row states only what tells
    // its error from the others.
    struct Hostile {
        const char* what;
        std::string sheet;
        const char* expected;
    };
    // Some rows sit just beside a limit. 4294967297 is 2^32 + 1 and would wrap to a valid track 1
    // in 32 bits. "999:59:74" is a well-formed time, sector 4499999, so it fails only for lying
    // past the end of the file. Audio at 00:00:20 leaves the data track 20 sectors: the volume
    // descriptor at sector 16 still fits, but the root folder does not.
    const Hostile sheets[] = {
        { "a name that climbs out", "FILE \"../Disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
            "its cue sheet names the file \"../Disc.bin\", which does not lie beside it" },
        { "an absolute name", "FILE \"/etc/hostname\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
            "\"/etc/hostname\", which does not lie beside it" },
        { "a Windows path", "FILE \"C:\\Rips\\Disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
            "which does not lie beside it" },
        { "a name in a folder", "FILE \"Sub/Disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
            "which does not lie beside it" },
        { "the folder itself", "FILE \".\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
            "which does not lie beside it" },
        { "a folder", "FILE \"Folder.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
            "its cue sheet names \"Folder.bin\", which is a folder" },
        { "a missing file", "FILE \"Gone.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n" + start2,
            "the file \"Gone.bin\" its cue sheet names is missing" },
        { "a very long name", "FILE \"" + longName + "\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n" + start2,
            "nnnnnnnnnn...\" its cue sheet names is missing" },
        { "a huge time", data + "    INDEX 01 99999999:00:00\n", "at line 3: \"99999999:00:00\" is no time" },
        { "sixty seconds", data + "    INDEX 01 00:60:00\n", "is no time" },
        { "seventy-five frames", data + "    INDEX 01 00:00:75\n", "is no time" },
        { "a time with no frames", data + "    INDEX 01 00:00\n", "is no time" },
        { "a start past the file's end", data + "    INDEX 01 999:59:74\n",
            "its data track begins past the end of \"Disc.bin\"" },
        { "track 100", "FILE \"Disc.bin\" BINARY\n  TRACK 100 MODE1/2352\n    INDEX 01 00:00:00\n",
            "at line 2: TRACK \"100\" is no track number" },
        { "a track number past 32 bits", "FILE \"Disc.bin\" BINARY\n  TRACK 4294967297 MODE1/2352\n",
            "is no track number" },
        { "track 0", "FILE \"Disc.bin\" BINARY\n  TRACK 0 MODE1/2352\n", "is no track number" },
        { "tracks out of order", start + "  TRACK 01 AUDIO\n    INDEX 01 00:10:00\n", "TRACK 1 comes after TRACK 1" },
        { "a track that starts before the one it follows",
            data + "    INDEX 01 00:10:00\n  TRACK 02 AUDIO\n    INDEX 01 00:05:00\n",
            "at line 5: INDEX 1 lies before the index it follows" },
        { "indexes out of order", data + "    INDEX 02 00:00:00\n    INDEX 01 00:00:10\n", "INDEX 2 is out of order" },
        { "a track without INDEX 01", data + "    INDEX 00 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:10:00\n",
            "at line 2: TRACK 1 has no INDEX 01" },
        { "an index before any track", "FILE \"Disc.bin\" BINARY\n    INDEX 01 00:00:00\n",
            "INDEX comes before any TRACK" },
        { "a track before any file", "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n", "TRACK comes before any FILE" },
        { "a mode of no disc", "FILE \"Disc.bin\" BINARY\n  TRACK 01 MODE3/2352\n    INDEX 01 00:00:00\n",
            "\"MODE3/2352\" is no track mode" },
        { "a word of no sheet", start + "HELLO there\n", "at line 4: \"HELLO\" is no cue sheet command" },
        { "a quote never closed", "FILE \"Disc.bin BINARY\n", "a quoted name has no closing quote" },
        { "a file that holds no track", "FILE \"Disc.bin\" BINARY\n" + start, "at line 1: the file" },
        { "more than a sheet", "REM " + std::string(300000, 'x') + "\n" + start, "its cue sheet is too large" },
        { "lines of nothing", std::string(20000, '\n') + "REM\n", "its cue sheet names no track" },
        { "a zero byte", start + std::string(1, '\0'), "its cue sheet is not text" },
        { "data in a sound file", "FILE \"Disc.wav\" WAVE\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
            "its data track lies in \"Disc.wav\", which is not BINARY" },
        { "data after a sound file",
            "FILE \"Disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n" + start.substr(0, start.find("TRACK"))
                + "TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n",
            "follows the file \"Disc.wav\", which is not BINARY" },
        { "sectors of no file system", "FILE \"Disc.bin\" BINARY\n  TRACK 01 MODE2/2324\n    INDEX 01 00:00:00\n",
            "its data track, TRACK 1, holds no sectors of 2048 bytes" },
        { "a pregap after the index", start + "    PREGAP 00:02:00\n", "PREGAP comes after an INDEX" },
        { "a postgap given twice", start + "    POSTGAP 00:02:00\n    POSTGAP 00:02:00\n", "POSTGAP is given twice" },
        { "a data track of no sectors", start + "  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n",
            "its data track has no sectors" },
        { "a data track cut short by the audio after it", start + "  TRACK 02 AUDIO\n    INDEX 01 00:00:20\n",
            "the root folder lies outside the image" },
    };
    std::string sheet;
    for (const Hostile& hostile : sheets) {
        SCOPED_TRACE(hostile.what);
        fs::remove_all(folder.Path());
        // Recreates the test folder and at the same time puts a folder where one row's sheet
        // expects a file.
        fs::create_directories(folder / "Folder.bin");
        // This file really exists, so the row that names it is refused because of where it lies,
        // not because it is missing.
        WriteFile(folder / "Sub/Disc.bin", disc.mode1);
        // Needed by the rows with a WAVE file, which must get past the check for a missing file.
        WriteFile(folder / "Disc.wav", disc.audio);
        sheet = LayOut({ { "Disc.bin", disc.mode1 } }, hostile.sheet);
        std::string error = MountError(sheet);
        // The message has to begin with this prefix, which names the sheet that was opened and not
        // the .bin behind it.
        EXPECT_EQ(error.rfind("The disc image \"" + sheet + "\" cannot be read: ", 0), 0u) << error;
        EXPECT_NE(error.find(hostile.expected), std::string::npos) << error;
        // Names and words quoted from a sheet must not break the message into several lines.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(CueSheetTest, FormTwoSectorsHoldNoFileSystem)
{
    // Form 2 carries 2324 bytes a sector: its bytes are no file system's.
    Bytes bytes = images().mode2;
    // Byte 18 is the submode in the subheader after the 16 bytes of sync and header, byte 22 is
    // its repeated copy, and bit 0x20 marks form 2. Sector 16 holds the volume descriptor, so the
    // mount needs this very sector. Both copies are changed so that they still agree.
    bytes[16 * kRawSector + 18] |= 0x20;
    bytes[16 * kRawSector + 22] |= 0x20;
    std::string sheet
        = LayOut({ { "Disc.bin", bytes } }, "FILE \"Disc.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    EXPECT_NE(MountError(sheet).find("its volume descriptor cannot be read"), std::string::npos);
}

} // namespace
} // namespace KOLVO::Testing
