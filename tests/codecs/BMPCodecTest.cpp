/*
 * Exercises the BMP codec on files built in memory and on fixtures, in both directions. A shape is
 * turned into file bytes by Build, decoded through the shared test support into a target bitmap,
 * and read back as a list of pixels to compare with values worked out by hand. Malformed files
 * come from patching a good fixture or from building a bad shape, and must end in a refusal. The
 * encoder is tested by decoding a picture, encoding it, checking header bytes and decoding the
 * result again. Stored rows run from the bottom up unless the height is negative, which is why
 * data and expected pixels often appear in opposite order.
 */
#include "CodecTestSupport.h"

#include "codecs/BMPBitmapCodec.h"
#include "codecs/MemoryBitmapStream.h"
#include "codecs/PixelFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace KOLVO::Testing {
namespace {

// The fields that vary between test files. The defaults describe one uncompressed 24-bit pixel
// after a 40-byte header, so a case names just what differs. Nothing is checked for consistency,
// which lets the malformed cases state impossible combinations.
struct BMPFile {
    uint32_t headerSize { 40 };
    int32_t width { 1 };
    int32_t height { 1 };
    uint16_t bits { 24 };
    uint32_t compression { 0 };
    uint32_t coloursUsed { 0 };
    uint32_t masks[4] {};
    Bytes palette {};
    Bytes data {};
};

Bytes Build(const BMPFile& shape)
{
    // Pixel data follows the 14-byte file header, the info header and the palette. With a 40-byte
    // header and 16 four-byte entries that is 14 + 40 + 64 = 118.
    uint32_t offset = 14 + shape.headerSize + uint32_t(shape.palette.size());
    Bytes file(offset, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLE32(file, 10, offset);
    PutLE32(file, 14, shape.headerSize);
    // The 12-byte header stores 16-bit dimensions and ends after the bit count, so it has no place
    // for compression, colours used or masks.
    if (shape.headerSize == 12) {
        PutLE16(file, 18, uint32_t(shape.width));
        PutLE16(file, 20, uint32_t(shape.height));
        PutLE16(file, 22, 1);
        PutLE16(file, 24, shape.bits);
    } else {
        PutLE32(file, 18, uint32_t(shape.width));
        PutLE32(file, 22, uint32_t(shape.height));
        PutLE16(file, 26, 1);
        PutLE16(file, 28, shape.bits);
        PutLE32(file, 30, shape.compression);
        PutLE32(file, 46, shape.coloursUsed);
        // Masks are written as far as the header reaches: none for 40 bytes, three for 52 (i = 0
        // to 2), and four from 56 on. Writing more would run into the palette or past the end of
        // the buffer.
        for (uint32_t i = 0; i < 4 && 40 + 4 * i < shape.headerSize; ++i)
            PutLE32(file, 54 + 4 * i, shape.masks[i]);
    }
    std::copy(shape.palette.begin(), shape.palette.end(), file.begin() + 14 + shape.headerSize);
    file.insert(file.end(), shape.data.begin(), shape.data.end());
    // Set last because the size counts the data just appended; a size field that disagrees with
    // the file is one of the refused cases below.
    PutLE32(file, 2, uint32_t(file.size()));
    return file;
}

// Entries i = (red 16 i, green 1, blue 2 i), 4 bytes each unless told.
Bytes Palette(uint32_t count, uint32_t entrySize = 4)
{
    Bytes palette {};
    for (uint32_t i = 0; i < count; ++i) {
        // File order is blue, green, red, so entry 3 is stored as 6, 1, 48. The 12-byte header
        // goes with three-byte entries, the longer ones with a fourth byte of zero.
        palette.insert(palette.end(), { uint8_t(2 * i), 1, uint8_t(16 * i) });
        if (entrySize == 4)
            palette.push_back(0);
    }
    return palette;
}

// The opaque ARGB value that palette entry i decodes to, matching Palette: Entry(1) is 0xFF100102.
uint32_t Entry(uint32_t i)
{
    return 0xFF000000 | (16 * i) << 16 | 1 << 8 | 2 * i;
}

// Lists the picture from the top row down, left to right, whatever order the file stored it in.
// Going through Pixel leaves out the padding at the end of the target's rows.
std::vector<uint32_t> Pixels(const Target& target)
{
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < uint32_t(target.info.height); ++y)
        for (uint32_t x = 0; x < uint32_t(target.info.width); ++x)
            out.push_back(target.Pixel(x, y));
    return out;
}

// One file and what it must give: format is what the codec's header must report for the stored
// pixels, target is the format decoded into, and pixels are values in that target format.
struct VariantCase {
    const char* name;
    BMPFile file;
    uint32_t format;
    uint32_t target;
    std::vector<uint32_t> pixels;
};

TEST(BMPCodecTest, StoredVariantsDecode)
{
    // In the RLE8 case, 2,5 sets two pixels to 5, the delta 0,2,1,0 skips one, and 1,7 sets the
    // last, so the bottom row is 5 5 0 7. After the end of line come the literal 1 2 3, its
    // padding byte and a run of one 9. The top row is never coded and stays 0. In the RLE4 case,
    // 5,0x12 alternates its two nibbles to give 1 2 1 2 1, and the literal of three nibbles fills
    // two bytes. In the 124-byte case the four bytes read as 0x11223380, which the masks split
    // into red 0x11, green 0x22, blue 0x33 and alpha 0x80.
    const VariantCase cases[] = {
        { "OS/2 header, three-byte palette",
            { .headerSize = 12,
                .width = 2,
                .height = 2,
                .bits = 8,
                .palette = Palette(256, 3),
                .data = { 1, 0, 0, 0, 0, 1, 0, 0 } },
            kPixelFormatIndex8, kPixelFormatARGB8888, { Entry(0), Entry(1), Entry(1), Entry(0) } },
        { "4-bit rows",
            { .width = 3,
                .height = 2,
                .bits = 4,
                .palette = Palette(16),
                .data = { 0x12, 0x30, 0, 0, 0xAB, 0xC0, 0, 0 } },
            kPixelFormatIndex4, kPixelFormatIndex8, { 10, 11, 12, 1, 2, 3 } },
        { "RLE8: runs, a delta, a literal, end of line and of bitmap",
            { .width = 4,
                .height = 3,
                .bits = 8,
                .compression = 1,
                .coloursUsed = 16,
                .palette = Palette(16),
                .data = { 2, 5, 0, 2, 1, 0, 1, 7, 0, 0, 0, 3, 1, 2, 3, 0, 1, 9, 0, 0, 0, 1 } },
            kPixelFormatIndex8, kPixelFormatIndex8, { 0, 0, 0, 0, 1, 2, 3, 9, 5, 5, 0, 7 } },
        { "RLE4: alternating runs and an odd literal",
            { .width = 5,
                .height = 2,
                .bits = 4,
                .compression = 2,
                .palette = Palette(16),
                .data = { 5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0x60, 0, 1 } },
            kPixelFormatIndex4, kPixelFormatIndex8, { 3, 4, 5, 6, 0, 1, 2, 1, 2, 1 } },
        { "52-byte header, 5-5-5 bit fields, top-down",
            { .headerSize = 52,
                .width = 2,
                .height = -1,
                .bits = 16,
                .compression = 3,
                .masks = { 0x7C00, 0x03E0, 0x001F },
                .data = { 0xFF, 0x7F, 0x1F, 0 } },
            kPixelFormatRGB555, kPixelFormatARGB8888, { 0xFFFFFFFF, 0xFF0000FF } },
        { "108-byte header, 5-6-5 bit fields",
            { .headerSize = 108,
                .width = 2,
                .height = 1,
                .bits = 16,
                .compression = 3,
                .masks = { 0xF800, 0x07E0, 0x001F },
                .data = { 0x00, 0xF8, 0xE0, 0x07 } },
            kPixelFormatRGB565, kPixelFormatARGB8888, { 0xFFFF0000, 0xFF00FF00 } },
        { "124-byte header, red-green-blue-alpha bit fields",
            { .headerSize = 124,
                .width = 1,
                .height = 1,
                .bits = 32,
                .compression = 3,
                .masks = { 0xFF000000, 0xFF0000, 0xFF00, 0xFF },
                .data = { 0x80, 0x33, 0x22, 0x11 } },
            kPixelFormatRGBA8888, kPixelFormatARGB8888, { 0x80112233 } },
        { "32-bit rows keep their fourth byte as alpha",
            { .width = 1, .height = 1, .bits = 32, .data = { 0x33, 0x22, 0x11, 0x40 } }, kPixelFormatARGB8888,
            kPixelFormatARGB8888, { 0x40112233 } },
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = Decode(Build(c.file), c.target);
        // A failed decode may leave no target to dereference, so the test stops here.
        ASSERT_TRUE(decoded.ok);
        // Decode does not hand out its codec, so a second one is made from the same bytes to ask
        // for the stored format.
        RefPointer<BitmapCodec> codec = CodecFor(Build(c.file));
        EXPECT_EQ(codec->GetHeader()->format, c.format);
        EXPECT_EQ(Pixels(*decoded), c.pixels);
    }
}

// Files as encoders write them: ImageMagick codes each row's padding into
// its last run, and palettes may be longer than the indices can reach.
TEST(BMPCodecTest, WhatEncodersWriteIsRead)
{
    // In the first case the row is three wide: 4,5 is cut to 5 5 5, and on the next row 2,6 leaves
    // room for one pixel of 3,7, giving 6 6 7. In the second, the literal of four keeps 1 2 3, and
    // the run 1,9 after it falls wholly beyond the row and must not spill elsewhere. The one-bit
    // cases read from the high bit, so 0x40 is index 0 then 1, and 0x80 is 1 then 0.
    const VariantCase cases[] = {
        { "RLE8: runs that pass the row's end are cut there",
            { .width = 3,
                .height = 2,
                .bits = 8,
                .compression = 1,
                .palette = Palette(256),
                .data = { 4, 5, 0, 0, 2, 6, 3, 7, 0, 0, 0, 1 } },
            kPixelFormatIndex8, kPixelFormatIndex8, { 6, 6, 7, 5, 5, 5 } },
        { "RLE8: a literal that passes the row's end is cut there",
            { .width = 3,
                .height = 1,
                .bits = 8,
                .compression = 1,
                .palette = Palette(256),
                .data = { 0, 4, 1, 2, 3, 4, 1, 9, 0, 1 } },
            kPixelFormatIndex8, kPixelFormatIndex8, { 1, 2, 3 } },
        { "RLE4: a run that passes the row's end is cut there",
            { .width = 3, .height = 1, .bits = 4, .compression = 2, .palette = Palette(16), .data = { 4, 0x12, 0, 1 } },
            kPixelFormatIndex4, kPixelFormatIndex8, { 1, 2, 1 } },
        { "more colours used than indices: the first ones serve",
            { .width = 2, .height = 1, .bits = 1, .coloursUsed = 5, .palette = Palette(5), .data = { 0x40, 0, 0, 0 } },
            kPixelFormatIndex1, kPixelFormatARGB8888, { Entry(0), Entry(1) } },
        { "far more colours used than the file holds",
            { .width = 2,
                .height = 1,
                .bits = 1,
                .coloursUsed = 0xFFFFFFFF,
                .palette = Palette(2),
                .data = { 0x80, 0, 0, 0 } },
            kPixelFormatIndex1, kPixelFormatARGB8888, { Entry(1), Entry(0) } },
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = Decode(Build(c.file), c.target);
        // A failure is reported and the loop goes on, so one bad case does not hide the results of
        // the others.
        EXPECT_TRUE(decoded.ok);
        if (!decoded.ok)
            continue;
        EXPECT_EQ(CodecFor(Build(c.file))->GetHeader()->format, c.format);
        EXPECT_EQ(Pixels(*decoded), c.pixels);
    }
}

// A 24-bit 13 x 7 picture whose stored rows lie a given distance apart,
// pixel (x, y) of the picture being red 0x80, green y, blue x.
Bytes SpacedRows(uint32_t spacing)
{
    Bytes data;
    for (uint32_t stored = 0; stored < 7; ++stored) {
        for (uint8_t x = 0; x < 13; ++x)
            data.insert(data.end(), { x, uint8_t(6 - stored), 0x80 });
        // A row's pixels take 13 * 3 = 39 bytes. The filler byte differs from the picture's
        // values, so a decoder that steps by the wrong distance gives visibly wrong pixels. The
        // spacing must be at least 39, since the subtraction is unsigned.
        data.insert(data.end(), spacing - 39, 0xEE);
    }
    return Build({ .width = 13, .height = 7, .data = data });
}

TEST(BMPCodecTest, RowsLieAsFarApartAsTheDataAllows)
{
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < 7; ++y)
        for (uint32_t x = 0; x < 13; ++x)
            expected.push_back(0xFF800000 | y << 8 | x);
    // The header has no field for the row distance, so it has to follow from the amount of data: 7
    // rows in 308 bytes lie 44 apart. The usual distance is 40, which is 39 rounded up to a
    // multiple of four; 39 is unpadded and the rest are wider or unaligned.
    for (uint32_t spacing : { 39u, 40u, 41u, 44u, 60u }) {
        SCOPED_TRACE(spacing);
        Decoded decoded = Decode(SpacedRows(spacing), kPixelFormatARGB8888);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(Pixels(*decoded), expected);
    }
    // Fewer bytes than a row's pixels.
    Bytes shorter = SpacedRows(39);
    // 273 bytes less 7 leave 266, or 38 for a row that needs 39. The size field is corrected so
    // that the refusal comes from the missing pixels and not from a wrong size.
    shorter.erase(shorter.end() - 7, shorter.end());
    PutLE32(shorter, 2, uint32_t(shorter.size()));
    EXPECT_FALSE(Decode(shorter, kPixelFormatARGB8888).ok);
}

// The same picture stored top row first (negative height) and bottom row first.
Bytes TopDown(const Bytes& file)
{
    // Expects a bottom-up file with the height at offset 22, as in the 40-byte header; the height
    // must be positive because it is divided by.
    int32_t height = int32_t(file[22] | file[23] << 8 | file[24] << 16 | file[25] << 24);
    uint32_t offset = file[10] | file[11] << 8 | file[12] << 16 | file[13] << 24;
    // Takes the data to be nothing but rows, so the stored distance, padding included, is the data
    // size divided by the height.
    size_t row = (file.size() - offset) / height;
    Bytes flipped(file.begin(), file.begin() + offset);
    // Rows are copied whole from the last to the first, then the height is negated; changing just
    // one of the two would turn the picture upside down.
    for (int32_t y = height - 1; y >= 0; --y)
        flipped.insert(flipped.end(), file.begin() + offset + y * row, file.begin() + offset + (y + 1) * row);
    PutLE32(flipped, 22, uint32_t(-height));
    return flipped;
}

TEST(BMPCodecTest, TopDownAndBottomUpDecodeAlike)
{
    for (const char* name : { "card-24.bmp", "card-8.bmp", "card-1.bmp" }) {
        SCOPED_TRACE(name);
        Bytes file = Fixture(name);
        Decoded up = Decode(file, kPixelFormatARGB8888), down = Decode(TopDown(file), kPixelFormatARGB8888);
        ASSERT_TRUE(up.ok && down.ok);
        // Comparing whole buffers also covers the padding, which starts out zero in both targets.
        EXPECT_EQ(up->buffer, down->buffer);
    }
}

TEST(BMPCodecTest, ScreenFormatsGetTheSamePicture)
{
    // Without error to diffuse, 5-6-5 holds the picture's top bits exactly.
    BMPFile shape { .width = 3, .height = 1, .data = { 0x08, 0x04, 0xF8, 0xF8, 0xFC, 0x00, 0, 0x80, 0x08, 0, 0, 0 } };
    Decoded sixteen = Decode(Build(shape), kPixelFormatRGB565), wide = Decode(Build(shape), kPixelFormatXRGB8888);
    ASSERT_TRUE(sixteen.ok && wide.ok);
    // The first pixel has red 0xF8, green 0x04 and blue 0x08, which shift down to 31, 1 and 1 and
    // pack to 0xF821. Its low bits are zero, so nothing is lost.
    EXPECT_EQ(Pixels(*sixteen), (std::vector<uint32_t> { 0xF821, 0x07FF, 0x0C00 }));
    EXPECT_EQ(Pixels(*wide), (std::vector<uint32_t> { 0xF80408, 0x00FCF8, 0x088000 }));
}

// The bytes come from a function, so a file is built when its case runs.
struct MalformedCase {
    const char* name;
    std::function<Bytes()> make;
};

// Loads a fixture and lets the patch alter the bytes in memory. A patch that changes the length
// must also rewrite the size at offset 2, or the file would be refused for its size instead of the
// fault under test.
Bytes Patched(const char* fixture, std::function<void(Bytes&)> patch)
{
    Bytes file = Fixture(fixture);
    patch(file);
    return file;
}

// A 4 x 2 RLE8 picture with four colours around the given codes, whose first row is the bottom
// one. The codes are used as they are, with no end marker added.
Bytes RunLengths(Bytes data)
{
    return Build({ .width = 4,
        .height = 2,
        .bits = 8,
        .compression = 1,
        .coloursUsed = 4,
        .palette = Palette(4),
        .data = data });
}

// Each is refused, at the header or at the decode, without touching memory
// it does not own (the sanitizers watch the decode).
TEST(BMPCodecTest, MalformedFilesAreRefused)
{
    // Each case breaks one thing and leaves the rest plausible. The most negative height matters
    // because its negation does not fit in 32 signed bits, so it cannot simply be turned into a
    // row count.
    const MalformedCase cases[] = {
        { "signature", [] { return Patched("card-24.bmp", [](Bytes& f) { f[1] = 'X'; }); } },
        { "size field",
            [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 2, uint32_t(f.size() + 1)); }); } },
        { "25 bytes",
            [] {
                return Patched("card-24.bmp", [](Bytes& f) { f.erase(f.begin() + 25, f.end()), PutLE32(f, 2, 25); });
            } },
        { "truncated rows",
            [] {
                return Patched(
                    "card-24.bmp", [](Bytes& f) { f.erase(f.end() - 60, f.end()), PutLE32(f, 2, uint32_t(f.size())); });
            } },
        { "two planes", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE16(f, 26, 2); }); } },
        { "header size", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 14, 64); }); } },
        { "no width", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 18, 0); }); } },
        { "too wide", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 18, 16385); }); } },
        { "too tall, top-down",
            [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 22, uint32_t(-16385)); }); } },
        { "most negative height",
            [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 22, 0x80000000u); }); } },
        { "24 bits run-length coded", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 30, 1); }); } },
        { "embedded JPEG", [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 30, 4); }); } },
        { "15 bits", [] { return Patched("card-555.bmp", [](Bytes& f) { PutLE16(f, 28, 15); }); } },
        { "data offset past the end",
            [] { return Patched("card-24.bmp", [](Bytes& f) { PutLE32(f, 10, uint32_t(f.size())); }); } },
        { "palette past the end",
            [] {
                // With colours used left at 0, eight bits call for 256 entries, but the file holds
                // one.
                return Build({ .width = 1, .height = 1, .bits = 8, .palette = Palette(1), .data = { 0, 0, 0, 0 } });
            } },
        { "bit fields after a 40-byte header", [] { return Fixture("refused-565.bmp"); } },
        { "bit fields that name no format",
            [] {
                // The masks describe 4-4-4-4 pixels, neither the 5-5-5 nor the 5-6-5 layout; the
                // 56-byte header makes room for the fourth mask.
                return Build({ .headerSize = 56,
                    .width = 1,
                    .height = 1,
                    .bits = 16,
                    .compression = 3,
                    .masks = { 0xF000, 0x0F00, 0x00F0, 0x000F },
                    .data = { 0, 0, 0, 0 } });
            } },
        { "literal cut short",
            [] {
                // The literal announces four pixels but two bytes follow.
                return RunLengths({ 0, 4, 1, 2 });
            } },
        { "delta off the row",
            [] {
                // The delta moves five to the right in a row of four.
                return RunLengths({ 0, 2, 5, 0, 0, 1 });
            } },
        { "run below the last row",
            [] {
                // Two ends of line use up both rows before the run.
                return RunLengths({ 0, 0, 0, 0, 1, 1 });
            } },
        { "delta cut short",
            [] {
                // The delta has its step to the right but lacks its step between rows.
                return RunLengths({ 0, 2, 1 });
            } },
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is not ok whether no codec takes the file or its decode fails, so both kinds
        // of refusal count.
        Decoded decoded = Decode(c.make(), kPixelFormatARGB8888);
        EXPECT_FALSE(decoded.ok);
    }
    // Data that ends between codes keeps what it set; the rest stays index 0.
    Decoded open = Decode(RunLengths({ 2, 3 }), kPixelFormatIndex8);
    ASSERT_TRUE(open.ok);
    // The run 2,3 sets the first two pixels of the bottom row, which is the second row listed.
    EXPECT_EQ(Pixels(*open), (std::vector<uint32_t> { 0, 0, 0, 0, 3, 3, 0, 0 }));
}

TEST(BMPCodecTest, DecodeNeedsARoomyTarget)
{
    Bytes file = Fixture("card-24.bmp");
    RefPointer<BitmapCodec> codec = CodecFor(file);
    ASSERT_TRUE(codec);
    // The picture is 13 x 7: one target lacks a column, one lacks a row, and the last has one of
    // each to spare.
    Target narrow(12, 7, kPixelFormatXRGB8888), short_(13, 6, kPixelFormatXRGB8888), fits(14, 8, kPixelFormatXRGB8888);
    EXPECT_FALSE(codec->Decode(narrow.info, nullptr));
    EXPECT_FALSE(codec->Decode(short_.info, nullptr));
    BitmapInfo missing = fits.info;
    missing.pixels = nullptr;
    EXPECT_FALSE(codec->Decode(missing, nullptr));
    BitmapInfo unknown = fits.info;
    unknown.format = 0x99;
    EXPECT_FALSE(codec->Decode(unknown, nullptr));
    // A taller target takes a bottom-up image from its last row upward.
    ASSERT_TRUE(codec->Decode(fits.info, nullptr));
    Decoded exact = Decode(file, kPixelFormatXRGB8888);
    // In the 8-row target the picture ends at row 7, so its top row lands on row 1 and row 0 is
    // left over.
    EXPECT_EQ(fits.Pixel(0, 1), exact->Pixel(0, 0));
    EXPECT_EQ(fits.Pixel(12, 7), exact->Pixel(12, 6));
}

// Encodes into a memory stream that already holds 5000 bytes, and returns the stream's contents,
// or nothing if the encoder refuses.
Bytes Encoded(const BitmapInfo& source)
{
    // What the stream held before is cut away.
    Bytes old(5000, 0xEE);
    RefPointer<MemoryBitmapStream> stream(new MemoryBitmapStream(old.data(), old.size()));
    RefPointer<BMPBitmapCodec> codec(new BMPBitmapCodec);
    codec->Attach(stream.Get());
    if (!codec->Encode(source))
        return {};
    return Bytes(stream->Bytes().begin(), stream->Bytes().end());
}

TEST(BMPCodecTest, EncodedImagesReadBack)
{
    // The format is both what the fixture is decoded to and what the encoder is given; bits and
    // dataOffset are what the written header must say. The offset is 54 plus four bytes for each
    // colour, so 256 colours add 1024 and two add 8.
    struct EncodeCase {
        const char* fixture;
        uint32_t format;
        uint32_t bits;
        uint32_t dataOffset;
    };
    const EncodeCase cases[] = {
        { "card-8.bmp", kPixelFormatIndex8, 8, 54 + 1024 },
        { "card-1.bmp", kPixelFormatIndex1, 1, 54 + 8 },
        { "card-24.bmp", kPixelFormatRGB888, 24, 54 },
        { "card-32.bmp", kPixelFormatARGB8888, 24, 54 },
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        Decoded original = Decode(Fixture(c.fixture), c.format);
        ASSERT_TRUE(original.ok);
        Bytes file = Encoded(original->info);
        ASSERT_GT(file.size(), 54u);
        EXPECT_EQ(file[0], 'B');
        // Three of the four size bytes are enough for files below 16 MiB, and two for the offset,
        // at most 1078 here.
        EXPECT_EQ(uint32_t(file[2] | file[3] << 8 | file[4] << 16), file.size());
        EXPECT_EQ(uint32_t(file[10] | file[11] << 8), c.dataOffset);
        EXPECT_EQ(file[28], c.bits);
        EXPECT_EQ(uint32_t(file[38] | file[39] << 8), 2795u);
        // Read back into the format it was written from: the same picture.
        Decoded again = Decode(file, c.format);
        ASSERT_TRUE(again.ok);
        if (c.format == kPixelFormatARGB8888) {
            // 24-bit output drops alpha.
            for (uint32_t y = 0; y < again.height; ++y)
                for (uint32_t x = 0; x < again.width; ++x)
                    EXPECT_EQ(again->Pixel(x, y), original->Pixel(x, y) | 0xFF000000);
        } else {
            EXPECT_EQ(again->buffer, original->buffer);
            EXPECT_EQ(again->info.palette, original->info.palette);
        }
    }

    // 16-bit pixels are written widened to 24 bits, bottom row first.
    Target sixteen(2, 2, kPixelFormatRGB565);
    PutLE16(sixteen.buffer, 0, 0xF800);
    PutLE16(sixteen.buffer, 2, 0x0821);
    // One pitch further is the start of the second row, whose second pixel stays black.
    PutLE16(sixteen.buffer, size_t(sixteen.info.pitch), 0x001F);
    Bytes wide = Encoded(sixteen.info);
    ASSERT_EQ(wide.size(), 54u + 2 * 8);
    // The bottom row comes first: blue as 255, 0, 0, then black, then two padding bytes to reach
    // eight. In the top row 0x0821 has a 1 in each channel, which widens to 8 for red and blue and
    // 4 for green.
    EXPECT_EQ(Bytes(wide.begin() + 54, wide.end()), (Bytes { 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 8, 4, 8, 0, 0 }));

    // Two-bit indices are written as four-bit ones with their four colours.
    Target twoBit(3, 1, kPixelFormatIndex2);
    // The first pixel sits in the highest bits, so the byte holds 0, 1, 2, 3, and a width of three
    // uses the first three.
    twoBit.buffer[0] = 0b00011011;
    twoBit.info.palette = { Colour::FromBytes(255, 0, 0), Colour::FromBytes(0, 255, 0), Colour::FromBytes(0, 0, 255),
        Colour::FromBytes(1, 2, 3) };
    Bytes file = Encoded(twoBit.info);
    // Four colours take 16 bytes, and three four-bit pixels take two bytes, padded to four.
    ASSERT_EQ(file.size(), 54u + 16 + 4);
    EXPECT_EQ(file[28], 4);
    EXPECT_EQ(file[46], 4);
    Decoded read = Decode(file, kPixelFormatARGB8888);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(Pixels(*read), (std::vector<uint32_t> { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF }));

    // A bitmap with no pixels is refused, and so is a good one when the codec has no stream to
    // write to.
    BitmapInfo none;
    EXPECT_TRUE(Encoded(none).empty());
    RefPointer<BMPBitmapCodec> detached(new BMPBitmapCodec);
    EXPECT_FALSE(detached->Encode(twoBit.info));
}

} // namespace
} // namespace KOLVO::Testing
