/*
 * Checks a mask that answers palette indices straight from run-length encoded 8-bit BMP data, and
 * the factory that shares such masks by file. The first tests build files in memory from a header
 * with spoilable fields plus encoded bytes, load them and query single points. They separate two
 * kinds of bad input: a wrong header makes loading fail, while damaged pixel data loads and
 * answers 0 wherever no pixel can be reached. The factory tests write the same kind of file to a
 * temporary folder and follow the cache by identity and count.
 */
#include "render/BitmapMask.h"
#include "storage/Folders.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// The 58 header bytes of a mask file followed by its data; the fields can be
// spoiled one at a time.
struct MaskHeader {
    // The defaults describe a file that loads, so a test changes just the field it is about.
    // Compression 1 is the run-length encoding for 8 bits, and the offset of 58 leaves four bytes
    // for palette data after the 14 + 40 header bytes.
    int32_t width { 8 };
    int32_t height { 4 };
    uint16_t planes { 1 };
    uint16_t bits { 8 };
    uint32_t compression { 1 };
    uint32_t headerSize { 40 };
    char signature[2] { 'B', 'M' };
    // Added to the true file size when the size field is written, so 1 or -1 makes the header
    // disagree with the file by one byte.
    int64_t sizeError { 0 };
    uint32_t offset { 58 };
};

// Writes the least significant byte first. The vector must already reach at + bytes, since nothing
// is appended.
void Put(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> MaskFile(const std::vector<uint8_t>& data, const MaskHeader& header = {})
{
    std::vector<uint8_t> out(58, 0);
    out[0] = uint8_t(header.signature[0]);
    out[1] = uint8_t(header.signature[1]);
    // The sum is made in 64 bits so that a negative error can be added before narrowing. With the
    // 24 bytes of kData the field reads 58 + 24 = 82.
    Put(out, 2, uint32_t(int64_t(58 + data.size()) + header.sizeError), 4);
    Put(out, 10, header.offset, 4);
    Put(out, 14, header.headerSize, 4);
    // A negative size passes through the cast as its two's complement bits: -8 is stored as F8 FF
    // FF FF.
    Put(out, 18, uint32_t(header.width), 4);
    Put(out, 22, uint32_t(header.height), 4);
    Put(out, 26, header.planes, 2);
    Put(out, 28, header.bits, 2);
    Put(out, 30, header.compression, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// An 8 x 4 mask, bottom row first:
//   row 3: three 1s, the literal 7 8 9, two 2s
//   row 2: skipped by a jump two right and one up
//   row 1: from column 2 four 5s, the rest never reached
//   row 0: eight 6s, then the end of the bitmap
const std::vector<uint8_t> kData { 3, 1, 0, 3, 7, 8, 9, 0, 2, 2, 0, 0, 0, 2, 2, 1, 4, 5, 0, 0, 8, 6, 0, 1 };

// Gives an empty pointer when loading fails. Callers pass temporary vectors that are gone before
// the first pixel query, so the mask must not depend on the caller's bytes after loading.
RefPointer<BitmapMask> Loaded(const std::vector<uint8_t>& file)
{
    RefPointer<BitmapMask> mask(new BitmapMask);
    return mask->LoadBytes(file.data(), file.size()) ? mask : RefPointer<BitmapMask>();
}

} // namespace

TEST(BitmapMask, AnswersThePaletteIndexOfEveryKindOfRun)
{
    RefPointer<BitmapMask> mask = Loaded(MaskFile(kData));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetSize(), (Size { 8, 4 }));
    struct Case {
        Point point;
        int value;
    };
    // The bottom row is y = 3 and is coded first: columns 0 to 2 come from the run, 3 to 5 from
    // the literal, whose padding byte takes no column, and 6 and 7 from the next run. The end of
    // that row leads to (0, 2), and the jump from there to (2, 1). Points outside answer 0, the
    // same as pixels never reached.
    const Case cases[] = {
        { { 0, 3 }, 1 }, { { 2, 3 }, 1 }, { { 2.9f, 3.7f }, 1 }, // a run, fractions taken down
        { { 3, 3 }, 7 }, { { 4, 3 }, 8 }, { { 5, 3 }, 9 }, // the literal, not its padding
        { { 6, 3 }, 2 }, { { 7, 3 }, 2 }, // the run after the padded literal
        { { 0, 2 }, 0 }, { { 7, 2 }, 0 }, // the row the jump passes over
        { { 1, 1 }, 0 }, { { 2, 1 }, 5 }, { { 5, 1 }, 5 }, { { 6, 1 }, 0 }, // after the jump; never reached
        { { 0, 0 }, 6 }, { { 7, 0 }, 6 }, // the top row
        { { -1, 0 }, 0 }, { { 8, 0 }, 0 }, { { 0, 4 }, 0 }, { { 0, -0.5f }, 0 }, // outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask->GetPixel(c.point), c.value) << c.point.x << ", " << c.point.y;
}

TEST(BitmapMask, EndsAndDamagedDataAnswerZero)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        Point point;
        int value;
    };
    // Data starts at row 3 of an 8 x 4 mask. The jump 0 2 0 3 goes from row 3 to row 0, so row 1
    // stays 0, while 0 2 3 0 stays on its row and the run of 9s covers columns 3 and 4. A literal
    // of five with two bytes present still answers for columns 0 and 1. A run of 255 must not
    // spill into other rows.
    const Case cases[] = {
        { "end of bitmap before the row", { 2, 3, 0, 1, 2, 4 }, { 0, 2 }, 0 },
        { "rows left out at the top", { 2, 3, 0, 0 }, { 0, 0 }, 0 },
        { "end of row before the column", { 1, 3, 0, 0, 2, 4 }, { 1, 3 }, 0 },
        { "jump that goes past the row", { 0, 2, 0, 3, 2, 9 }, { 0, 1 }, 0 },
        { "jump within the row", { 0, 2, 3, 0, 2, 9 }, { 3, 3 }, 9 },
        { "pixels a jump skips on its own row", { 0, 2, 3, 0, 2, 9 }, { 2, 3 }, 0 },
        { "literal cut short by the file", { 0, 5, 1, 2 }, { 3, 3 }, 0 },
        { "literal within what the file has", { 0, 5, 1, 2 }, { 1, 3 }, 2 },
        { "jump cut short by the file", { 0, 2, 1 }, { 0, 3 }, 0 },
        { "no data at all", {}, { 0, 3 }, 0 },
        { "run longer than the row", { 255, 4 }, { 7, 3 }, 4 },
    };
    for (const Case& c : cases) {
        RefPointer<BitmapMask> mask = Loaded(MaskFile(c.data));
        // Loading has to succeed even with no data, where the offset of 58 equals the file size;
        // the damage shows only in the pixel queries.
        ASSERT_TRUE(mask) << c.name;
        EXPECT_EQ(mask->GetPixel(c.point), c.value) << c.name;
    }
}

TEST(BitmapMask, TopDownHeightsAreTakenAsTheirSize)
{
    MaskHeader header;
    header.height = -4;
    header.width = -8;
    RefPointer<BitmapMask> mask = Loaded(MaskFile(kData, header));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetSize(), (Size { 8, 4 }));
    // The sign changes the size only, not the row order: reading the rows from the top would put
    // the eight 6s at y = 3 and answer 6 here.
    EXPECT_EQ(mask->GetPixel({ 0, 3 }), 1);
}

TEST(BitmapMask, RefusesFilesThatAreNotRunLengthMasks)
{
    struct Case {
        const char* name;
        // A lambda without captures converts to a plain function pointer, which keeps the table
        // simple.
        void (*spoil)(MaskHeader&);
    };
    const Case cases[] = {
        { "signature", [](MaskHeader& h) { h.signature[1] = 'A'; } },
        { "file size too large", [](MaskHeader& h) { h.sizeError = 1; } },
        { "file size too small", [](MaskHeader& h) { h.sizeError = -1; } },
        { "core header", [](MaskHeader& h) { h.headerSize = 12; } },
        { "later header", [](MaskHeader& h) { h.headerSize = 124; } },
        { "no width", [](MaskHeader& h) { h.width = 0; } },
        { "no height", [](MaskHeader& h) { h.height = 0; } },
        { "two planes", [](MaskHeader& h) { h.planes = 2; } },
        { "four bits",
            [](MaskHeader& h) {
                // Both fields change together so that the header is a consistent 4-bit run-length
                // one, which is refused all the same.
                h.bits = 4;
                h.compression = 2;
            } },
        { "four bits, run-length eight", [](MaskHeader& h) { h.bits = 4; } },
        { "not compressed", [](MaskHeader& h) { h.compression = 0; } },
        { "run-length four", [](MaskHeader& h) { h.compression = 2; } },
        { "data beyond the file", [](MaskHeader& h) { h.offset = 1000; } },
    };
    for (const Case& c : cases) {
        // A fresh header for each case keeps one spoiled field from leaking into the next.
        MaskHeader header;
        c.spoil(header);
        EXPECT_FALSE(Loaded(MaskFile(kData, header))) << c.name;
    }
    std::vector<uint8_t> shortFile = MaskFile({});
    shortFile.resize(57);
    // The size field is set to the new length, so a mismatch there cannot be the cause of the
    // refusal.
    Put(shortFile, 2, 57, 4);
    EXPECT_FALSE(Loaded(shortFile)) << "shorter than its header";
}

namespace {

class BitmapMaskFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterStorageFactories()); }

    Path Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteFile(m_folder / name, bytes);
        return At(name);
    }
    // Only builds the path and needs no file, which lets tests ask for a missing file or another
    // spelling of a name.
    Path At(const std::string& name) const
    {
        Path path;
        path.Navigate(NativeToStoragePath(String::FromUtf8(m_folder / name)));
        return path;
    }
    RefPointer<BitmapMask> Load(const Path& path)
    {
        BitmapMask::LoadArgs args;
        args.path = path;
        return m_factory->CreateAs<BitmapMask>(&args);
    }

    TempFolder m_folder;
    // The test framework builds a new fixture for each test, so each starts with its own factory.
    RefPointer<BitmapMaskFactory> m_factory { new BitmapMaskFactory };
};

} // namespace

TEST_F(BitmapMaskFactoryTest, OneMaskPerFileWhileItIsHeld)
{
    Path path = Write("Button.bmp", MaskFile(kData));
    RefPointer<BitmapMask> first = Load(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPixel({ 3, 3 }), 7);
    // The key ignores case, as the names of the title's files do.
    EXPECT_EQ(Load(path).Get(), first.Get());
    // Nothing was written under the upper-case name; the request is to find the mask already held,
    // and the count of 1 shows that both spellings share an entry.
    EXPECT_EQ(Load(At("BUTTON.BMP")).Get(), first.Get());
    EXPECT_EQ(m_factory->CachedCount(), 1u);

    // The masks returned by the comparisons above were temporaries, so this is the last reference
    // and the entry must go with it.
    first = nullptr;
    EXPECT_EQ(m_factory->CachedCount(), 0u);
    // Changed on disc: the next request reads the file again.
    Write("Button.bmp", MaskFile({ 8, 3, 0, 1 }));
    RefPointer<BitmapMask> again = Load(path);
    ASSERT_TRUE(again);
    // The new data fills the bottom row with eight 3s. The former mask had 7 at this point, so a
    // stale copy would be noticed.
    EXPECT_EQ(again->GetPixel({ 3, 3 }), 3);
}

TEST_F(BitmapMaskFactoryTest, FailedLoadsLeaveNothingCached)
{
    MaskHeader header;
    // Compression stays at 1, which does not fit 4 bits, so this file exists but is refused; the
    // second request fails because there is no file.
    header.bits = 4;
    EXPECT_FALSE(Load(Write("Four.bmp", MaskFile(kData, header))));
    EXPECT_FALSE(Load(At("Missing.bmp")));
    EXPECT_EQ(m_factory->CachedCount(), 0u);
}
