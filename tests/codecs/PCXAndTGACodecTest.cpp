/*
 * Decodes small PCX and TGA files and compares them pixel by pixel with values worked out by hand
 * or by another decode path. The files come from builders that write a header around given data
 * bytes, or from fixtures with a few bytes patched. Tables of cases go through ExpectPictures for
 * good files and ExpectRefused for bad ones. The last tests check that the separate PCX paths,
 * into 32-bit pixels directly or through the conversion, agree with each other and with generated
 * run-length data.
 */
#include "CodecTestSupport.h"

#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace KOLVO::Testing {
namespace {

// The defaults describe a run-length coded picture of 1 x 1 with 8 bits and one plane, so a case
// names only what it changes. A bytesPerLine of 0 stands for a header that gives no usable count.
struct PCXFile {
    uint8_t version { 5 };
    uint8_t encoding { 1 };
    uint8_t bits { 8 };
    uint8_t planes { 1 };
    int16_t width { 1 };
    int16_t height { 1 };
    uint16_t bytesPerLine { 0 };
    Bytes data {};
    // For 8-bit, one-plane pictures: entry i is (i, 255 - i, 7).
    bool palette { true };
};

// Writes the header, the data as given and, for 8-bit one-plane pictures, the palette. Nothing
// checks that the data fits the size, which lets cases build files that are too short or too long.
Bytes BuildPCX(const PCXFile& shape)
{
    Bytes file(128, 0);
    file[0] = 10;
    file[1] = shape.version;
    file[2] = shape.encoding;
    file[3] = shape.bits;
    // The window starts at (3, 5) instead of the origin, so a reader must take the size as max -
    // min + 1. A width of 2 gives an x max of 4.
    PutLE16(file, 4, 3);
    PutLE16(file, 6, 5);
    PutLE16(file, 8, uint32_t(3 + shape.width - 1));
    PutLE16(file, 10, uint32_t(5 + shape.height - 1));
    // A 16-colour palette of red and green, which 1-bit pictures ignore.
    for (int i = 0; i < 16; ++i)
        file[16 + 3 * i + (i & 1)] = 255;
    file[65] = shape.planes;
    PutLE16(file, 66, shape.bytesPerLine);
    file.insert(file.end(), shape.data.begin(), shape.data.end());
    // The palette is a mark byte of 12 and 256 entries of three bytes, so the mark sits 769 bytes
    // before the end of the file.
    if (shape.palette && shape.bits == 8 && shape.planes == 1) {
        file.push_back(12);
        for (int i = 0; i < 256; ++i)
            file.insert(file.end(), { uint8_t(i), uint8_t(255 - i), 7 });
    }
    return file;
}

// Lists the pixels row by row without any bytes between rows, so targets can be compared whatever
// their pitch.
std::vector<uint32_t> Pixels(const Target& target)
{
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < uint32_t(target.info.height); ++y)
        for (uint32_t x = 0; x < uint32_t(target.info.width); ++x)
            out.push_back(target.Pixel(x, y));
    return out;
}

// The expected pixels are raw values of the target format: palette indices for an indexed target,
// packed colours for the others.
struct PictureCase {
    const char* name;
    Bytes file;
    uint32_t target;
    std::vector<uint32_t> pixels;
};

// A picture that fails to decode ends this function and skips the cases after it, but the calling
// test goes on.
void ExpectPictures(const std::vector<PictureCase>& cases)
{
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = Decode(c.file, c.target);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(Pixels(*decoded), c.pixels);
    }
}

TEST(PCXCodecTest, PictureKindsDecode)
{
    // A byte with both top bits set is a run whose low six bits are the count, so the value 0xF0
    // has to be written as 0xC1, 0xF0. Through the built palette, index 0x10 becomes (0x10, 0xEF,
    // 7). In the 1-bit case 0xA5 is 10100101, highest bit first, with 1 as white. In the last case
    // the row needs 6 bytes and 4 are filled, so only two of the 63 repeats in 0xFF, 3 are used.
    ExpectPictures({
        { "raw rows of an odd width are padded to even",
            BuildPCX({ .encoding = 0, .width = 3, .height = 2, .data = { 1, 2, 3, 99, 4, 5, 6, 99 } }),
            kPixelFormatIndex8, { 1, 2, 3, 4, 5, 6 } },
        { "a run byte 0xC5 repeats the next byte five times", BuildPCX({ .width = 5, .data = { 0xC5, 7, 0xC1, 0 } }),
            kPixelFormatIndex8, { 7, 7, 7, 7, 7 } },
        { "runs cross row ends", BuildPCX({ .width = 2, .height = 2, .data = { 0xC4, 9 } }), kPixelFormatIndex8,
            { 9, 9, 9, 9 } },
        { "the 256-colour palette comes from the end of the file",
            BuildPCX({ .width = 2, .data = { 0x10, 0xC1, 0xF0 } }), kPixelFormatARGB8888, { 0xFF10EF07, 0xFFF00F07 } },
        { "1-bit pictures are black and white whatever the small palette says",
            BuildPCX({ .encoding = 0, .bits = 1, .width = 8, .data = { 0xA5, 0xFF } }), kPixelFormatARGB8888,
            { 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF } },
        { "three planes fill red, green and blue lines of even length",
            BuildPCX({ .planes = 3, .width = 1, .data = { 0x10, 0, 0x20, 0, 0x30, 0 } }), kPixelFormatARGB8888,
            { 0xFF102030 } },
        { "a run may reach past the picture and is cut",
            BuildPCX({ .planes = 3, .width = 2, .data = { 0xC2, 1, 0xC2, 2, 0xFF, 3 } }), kPixelFormatXRGB8888,
            { 0x010203, 0x010203 } },
    });
}

// The row length is the even width (whole bytes for 1 bit), unless the
// header's count differs from it by the one padding byte encoders disagree on.
TEST(PCXCodecTest, RowLengthsFollowTheWidthAndThePaddingEncodersWrite)
{
    const uint32_t black = 0xFF000000, white = 0xFFFFFFFF;
    // An 8-bit width of 3 means rows of 4 bytes; a count of 3 is one less and is followed, while 7
    // is ignored. Width 2 is already even, so a count of 3 changes nothing. For 1 bit, 17 pixels
    // need 3 bytes; a count of 4 adds a padding byte, and its 0xFF would show up as white pixels
    // if the rows were taken as 3 bytes long.
    ExpectPictures({
        { "odd 8-bit width with an unpadded count",
            BuildPCX({ .encoding = 0, .width = 3, .height = 2, .bytesPerLine = 3, .data = { 1, 2, 3, 4, 5, 6 } }),
            kPixelFormatIndex8, { 1, 2, 3, 4, 5, 6 } },
        { "odd 8-bit width with any other count",
            BuildPCX(
                { .encoding = 0, .width = 3, .height = 2, .bytesPerLine = 7, .data = { 1, 2, 3, 99, 4, 5, 6, 99 } }),
            kPixelFormatIndex8, { 1, 2, 3, 4, 5, 6 } },
        { "even 8-bit width whose count says more",
            BuildPCX({ .encoding = 0, .width = 2, .height = 2, .bytesPerLine = 3, .data = { 1, 2, 3, 4 } }),
            kPixelFormatIndex8, { 1, 2, 3, 4 } },
        { "odd 24-bit width with an unpadded count",
            BuildPCX({ .planes = 3, .width = 1, .height = 2, .bytesPerLine = 1, .data = { 1, 2, 3, 4, 5, 6 } }),
            kPixelFormatXRGB8888, { 0x010203, 0x040506 } },
        { "1 bit: three bytes a row when the count says three",
            BuildPCX({ .encoding = 0,
                .bits = 1,
                .width = 17,
                .height = 2,
                .bytesPerLine = 3,
                .data = { 0, 0, 0x80, 0, 0, 0 } }),
            kPixelFormatARGB8888,
            [&] {
                std::vector<uint32_t> pixels(34, black);
                // Pixel 16 is the top bit of the third byte, 0x80. The second row has no bit set.
                pixels[16] = white;
                return pixels;
            }() },
        { "1 bit: four when it says four",
            BuildPCX({ .encoding = 0,
                .bits = 1,
                .width = 17,
                .height = 2,
                .bytesPerLine = 4,
                .data = { 0, 0, 0x80, 0xFF, 0, 0, 0x80, 0xFF } }),
            kPixelFormatARGB8888,
            [&] {
                std::vector<uint32_t> pixels(34, black);
                // Pixel 33 is the last of the second row, 17 + 16; it is white only if that row
                // starts at the fifth byte.
                pixels[16] = pixels[33] = white;
                return pixels;
            }() },
        { "1 bit: whole bytes when it says nothing",
            BuildPCX({ .encoding = 0, .bits = 1, .width = 17, .height = 2, .data = { 0, 0, 0x80, 0, 0, 0x80 } }),
            kPixelFormatARGB8888,
            [&] {
                std::vector<uint32_t> pixels(34, black);
                pixels[16] = pixels[33] = white;
                return pixels;
            }() },
    });
}

// The file is built when its case runs and once for each target format, so make must give the same
// bytes every time.
struct RefusedCase {
    const char* name;
    std::function<Bytes()> make;
};

void ExpectRefused(const std::vector<RefusedCase>& cases)
{
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // XRGB 8888 is a path of its own for 24-bit PCX.
        EXPECT_FALSE(Decode(c.make(), kPixelFormatARGB8888).ok);
        EXPECT_FALSE(Decode(c.make(), kPixelFormatXRGB8888).ok);
    }
}

// Changes a copy of the fixture in memory. The patch may also shorten it, so a case can damage one
// thing in a file that otherwise decodes.
Bytes Patched(const char* fixture, std::function<void(Bytes&)> patch)
{
    Bytes file = Fixture(fixture);
    patch(file);
    return file;
}

TEST(PCXCodecTest, MalformedFilesAreRefused)
{
    // Each case should break one rule, so that the refusal cannot come from another check. The
    // palette mark is 769 bytes from the end; an x range of 0 to 16384 makes the picture 16385
    // wide, one over the limit; the cut header keeps 127 of its 128 bytes.
    ExpectRefused({
        { "palette mark", [] { return Patched("card-8.pcx", [](Bytes& f) { f[f.size() - 769] = 13; }); } },
        { "no room for the palette",
            [] {
                // The file ends after 130 bytes, fewer than the header and a palette take up
                // together.
                return BuildPCX({ .width = 1, .data = { 1, 2 }, .palette = false });
            } },
        { "manufacturer", [] { return Patched("card-24.pcx", [](Bytes& f) { f[0] = 9; }); } },
        { "version", [] { return Patched("card-24.pcx", [](Bytes& f) { f[1] = 4; }); } },
        { "encoding", [] { return Patched("card-24.pcx", [](Bytes& f) { f[2] = 2; }); } },
        { "4 bits", [] { return Patched("card-24.pcx", [](Bytes& f) { f[3] = 4; }); } },
        { "two planes of 8 bits", [] { return Patched("card-24.pcx", [](Bytes& f) { f[65] = 2; }); } },
        { "four planes of 1 bit",
            [] {
                return BuildPCX({ .encoding = 0, .bits = 1, .planes = 4, .data = { 0, 0, 0, 0 } });
            } },
        { "24 planes of 1 bit",
            [] {
                // 24 planes of 1 bit make 24 bits a pixel just as three planes of 8 do, so testing
                // only the product would let this through. The run 0xE3 gives 35 bytes, enough for
                // one line of 273 bits.
                return BuildPCX({ .bits = 1, .planes = 24, .width = 273, .data = { 0xE3, 0 } });
            } },
        { "raw 24-bit", [] { return BuildPCX({ .encoding = 0, .planes = 3, .width = 2, .data = Bytes(6, 1) }); } },
        { "x max before x min", [] { return Patched("card-24.pcx", [](Bytes& f) { PutLE16(f, 4, 20); }); } },
        { "too wide", [] { return Patched("card-24.pcx", [](Bytes& f) { PutLE16(f, 4, 0), PutLE16(f, 8, 16384); }); } },
        { "header cut short",
            [] { return Patched("card-24.pcx", [](Bytes& f) { f.erase(f.begin() + 127, f.end()); }); } },
        { "run data cut short",
            [] { return Patched("card-24.pcx", [](Bytes& f) { f.erase(f.end() - 40, f.end()); }); } },
        { "raw rows cut short",
            [] {
                // Eight bytes of rows are needed and three are there, but the palette follows
                // them. The file is long enough as a whole, so the rows must be checked against
                // the space before the palette.
                return BuildPCX({ .encoding = 0, .width = 4, .height = 2, .data = { 1, 2, 3 } });
            } },
        { "run count without its byte", [] { return BuildPCX({ .planes = 3, .width = 2, .data = { 0xC2 } }); } },
        { "far too little data for the size",
            [] {
                // The size asks for 768,000,000 bytes, while two coded bytes can give 63 at most.
                return BuildPCX({ .planes = 3, .width = 16000, .height = 16000, .data = { 0xFF, 0 } });
            } },
    });
}

// The defaults describe an uncompressed 24-bit picture of 1 x 1. Data is given as stored: blue,
// green, red and, at 32 bits, alpha.
struct TGAFile {
    uint8_t idLength { 0 };
    uint8_t colourMapType { 0 };
    uint8_t imageType { 2 };
    uint16_t width { 1 };
    uint16_t height { 1 };
    uint8_t depth { 24 };
    uint8_t descriptor { 0 };
    Bytes data {};
    // The footer most writers append.
    bool footer { true };
};

// Bytes this does not set, among them the origin at 8 to 11, stay 0, as the reader requires of the
// origin.
Bytes BuildTGA(const TGAFile& shape)
{
    Bytes file(18, 0);
    file[0] = shape.idLength;
    file[1] = shape.colourMapType;
    file[2] = shape.imageType;
    PutLE16(file, 12, shape.width);
    PutLE16(file, 14, shape.height);
    file[16] = shape.depth;
    file[17] = shape.descriptor;
    file.insert(file.end(), shape.data.begin(), shape.data.end());
    if (shape.footer) {
        // The literal starts with zeros, so its length comes from sizeof and not from a string
        // function. That counts the closing null too: 8 + 17 + 1 = 26 bytes.
        const char footer[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
        file.insert(file.end(), footer, footer + sizeof footer);
    }
    return file;
}

// Two red pixels and then two blue ones in blue, green, red order, which makes two rows of a
// picture 2 wide.
const Bytes kRedThenBlue { 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0 };

TEST(TGACodecTest, PicturesDecode)
{
    // The first stored row is the bottom one, so the red row of kRedThenBlue ends up below the
    // blue one. The bytes 1, 2, 3 are blue, green and red and give 0x030201.
    ExpectPictures({
        { "rows stored bottom row first", BuildTGA({ .width = 2, .height = 2, .data = kRedThenBlue }),
            kPixelFormatXRGB8888, { 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000 } },
        { "the descriptor's top-first bit is not read",
            BuildTGA({ .width = 2, .height = 2, .descriptor = 0x20, .data = kRedThenBlue }), kPixelFormatXRGB8888,
            { 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000 } },
        { "a 1 x 1 picture of 21 bytes, without a footer", BuildTGA({ .data = { 1, 2, 3 }, .footer = false }),
            kPixelFormatXRGB8888, { 0x030201 } },
        { "32 bits keep their alpha", BuildTGA({ .width = 2, .depth = 32, .data = { 1, 2, 3, 0x40, 4, 5, 6, 0xFF } }),
            kPixelFormatARGB8888, { 0x40030201, 0xFF060504 } },
        { "alpha is dropped into targets without it", BuildTGA({ .width = 1, .depth = 32, .data = { 1, 2, 3, 0x40 } }),
            kPixelFormatXRGB8888, { 0x030201 } },
    });
    const Colour key = Colour::FromBytes(255, 0, 0);
    Decoded keyed = Decode(BuildTGA({ .width = 2, .height = 2, .data = kRedThenBlue }), kPixelFormatARGB8888, &key);
    ASSERT_TRUE(keyed.ok);
    // Pixels of the key colour keep their red and lose only their alpha; the others stay opaque.
    EXPECT_EQ(Pixels(*keyed), (std::vector<uint32_t> { 0xFF0000FF, 0xFF0000FF, 0x00FF0000, 0x00FF0000 }));
}

TEST(TGACodecTest, MalformedFilesAreRefused)
{
    ExpectRefused({
        { "run-length encoded", [] { return Fixture("refused-rle.tga"); } },
        { "identification field",
            [] {
                // The data has room for the one-byte field and a whole pixel, so the file is
                // refused for the field and not for its length.
                return BuildTGA({ .idLength = 1, .data = { 0, 0, 0, 0 } });
            } },
        { "colour map",
            [] {
                return BuildTGA({ .colourMapType = 1, .data = { 0, 0, 0 } });
            } },
        { "colour-mapped image",
            [] {
                return BuildTGA({ .imageType = 1, .data = { 0, 0, 0 } });
            } },
        { "16 bits",
            [] {
                return BuildTGA({ .depth = 16, .data = { 0, 0 } });
            } },
        { "no width",
            [] {
                return BuildTGA({ .width = 0, .data = { 0, 0, 0 } });
            } },
        { "too tall",
            [] {
                return BuildTGA({ .height = 16385, .data = { 0, 0, 0 } });
            } },
        { "origin", [] { return Patched("card-24.tga", [](Bytes& f) { f[8] = 1; }); } },
        { "pixels cut short",
            [] {
                // The card has 13 x 7 pixels of 3 bytes after the 18-byte header. The cut leaves
                // one byte less than that and also removes whatever followed the pixels.
                return Patched("card-24.tga", [](Bytes& f) { f.erase(f.begin() + 18 + 13 * 7 * 3 - 1, f.end()); });
            } },
        { "shorter than the header",
            [] {
                // These are 17 bytes, one short of the header.
                return Bytes { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24 };
            } },
        { "header without its pixel",
            [] {
                // Without the footer nothing stands in for the missing third byte. With it, the
                // file would be long enough.
                return BuildTGA({ .data = { 1, 2 }, .footer = false });
            } },
    });
}

} // namespace

TEST(PCXCodecTest, RowByRowDecodeDiffusesAsOneConversionOfThePicture)
{
    // Coded rows are converted one at a time; the error diffusion into a
    // 16-bit screen must run on as one conversion of the whole picture does.
    for (const char* name : { "card-24.pcx" }) {
        SCOPED_TRACE(name);
        Bytes file = Fixture(name);
        Decoded wide = Decode(file, kPixelFormatXRGB8888);
        Decoded narrow = Decode(file, kPixelFormatRGB565);
        ASSERT_TRUE(wide.ok && narrow.ok);
        // The reference is the XRGB 8888 decode of the same file converted in a single call.
        // Restarting the diffusion at each row would give other pixels from the second row on
        // wherever error is carried down.
        Target expected(wide.width, wide.height, kPixelFormatRGB565);
        PixelLayout from, to;
        ASSERT_TRUE(from.Describe(kPixelFormatXRGB8888, wide->info.pixels, wide->info.pitch));
        ASSERT_TRUE(to.Describe(kPixelFormatRGB565, expected.info.pixels, expected.info.pitch));
        ASSERT_TRUE(ConvertPixels(from, to, wide.width, wide.height));
        EXPECT_EQ(Pixels(*narrow), Pixels(expected));
    }
}

TEST(PCXCodecTest, PlanesWrittenStraightIntoThirtyTwoBitPixelsMatchTheConversion)
{
    // Into XRGB 8888 the planes go straight to their bytes; that must give
    // the colour bits that the conversion into ARGB 8888 gives, with the
    // fourth byte 0. The odd width has a padding byte after each line.
    Bytes odd = BuildPCX({ .planes = 3,
        .width = 3,
        .height = 2,
        .data = { 0xC2, 200, 9, 0xC1, 0xC4, 1, 2, 3, 4, 5, 0xC3, 60, 70, 0xC8, 99, 7, 8, 9, 10 } });
    // Each line of the built picture is 3 bytes and a padding byte. The first row has red 200,
    // 200, 9, green 1, 2, 3 and blue 5, 60, 60. In the second, the run of eight 99s starts in the
    // red line, fills the green one and ends in the blue, so a run has to carry on across planes.
    for (const Bytes& file : { Fixture("card-24.pcx"), odd }) {
        Decoded direct = Decode(file, kPixelFormatXRGB8888);
        Decoded converted = Decode(file, kPixelFormatARGB8888);
        ASSERT_TRUE(direct.ok && converted.ok);
        std::vector<uint32_t> expected = Pixels(*converted);
        // The conversion sets alpha to 255, which the direct path leaves at 0, so only the colour
        // bits are compared.
        for (uint32_t& pixel : expected)
            pixel &= 0x00FFFFFF;
        EXPECT_EQ(Pixels(*direct), expected);
    }
}

} // namespace KOLVO::Testing

namespace KOLVO::Testing {
namespace {

// A picture's decoded bytes as one stream, made of runs and literal spans of
// every length that cross row and plane ends, and its run-length coding.
struct CodedStream {
    Bytes raw;
    Bytes coded;
};

// Adds runs and literal spans to both streams until raw holds exactly length bytes; coded always
// expands to raw. The numbers come from a fixed generator, so a seed gives the same stream each
// time and a failure can be repeated.
CodedStream MakeStream(size_t length, uint32_t seed)
{
    CodedStream stream;
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    while (stream.raw.size() < length) {
        size_t left = length - stream.raw.size();
        if (next() % 3 == 0) {
            // Six bits hold the count, so a run is 1 to 63 bytes long, cut to what is still
            // missing. A count of 5 is coded as 0xC5.
            size_t count = std::min<size_t>(left, 1 + next() % 63);
            uint8_t value = uint8_t(next());
            stream.raw.insert(stream.raw.end(), count, value);
            stream.coded.insert(stream.coded.end(), { uint8_t(0xC0 | count), value });
        } else {
            // Literal spans of up to 80 bytes; a byte with both top bits set
            // can only be coded as a run of one.
            size_t count = std::min<size_t>(left, next() % 81);
            for (size_t i = 0; i < count; ++i) {
                // About one literal in seven is drawn from 0xC0 to 0xFF, so that the two-byte form
                // turns up often among plain literals.
                uint8_t value = uint8_t(next() % 7 == 0 ? 0xC0 + next() % 64 : next() % 0xC0);
                stream.raw.push_back(value);
                if (value >= 0xC0)
                    stream.coded.push_back(0xC1);
                stream.coded.push_back(value);
            }
        }
    }
    return stream;
}

} // namespace

TEST(PCXCodecTest, RunsAndLiteralsOfEveryLengthAcrossRowsAndPlanesDecode)
{
    // Widths go one by one up to 20 and then in steps of 7 up to 69, so both odd and even lines
    // occur.
    for (int planes : { 1, 3 })
        for (int width = 1; width <= 70; width += (width < 20 ? 1 : 7))
            for (int height : { 1, 2, 5 }) {
                SCOPED_TRACE(testing::Message() << planes << " planes, " << width << " x " << height);
                // Each line is padded to an even length. A width of 3 with three planes gives
                // lines of 4 and rows of 12 bytes.
                const size_t line = size_t(width + (width & 1));
                const size_t rowLength = line * size_t(planes);
                CodedStream stream = MakeStream(rowLength * size_t(height), uint32_t(width * 31 + height + planes));
                // The coding ends the file for 24-bit pictures: nothing may be
                // read past it.
                Bytes file = BuildPCX({ .planes = uint8_t(planes),
                    .width = int16_t(width),
                    .height = int16_t(height),
                    .data = stream.coded });
                std::vector<uint32_t> expected;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const uint8_t* row = stream.raw.data() + size_t(y) * rowLength;
                        // One plane holds indices into the palette BuildPCX writes, so 16 becomes
                        // 0x10EF07. With three planes, the red, green and blue of a pixel lie one
                        // line apart.
                        if (planes == 1)
                            expected.push_back(uint32_t(row[x]) << 16 | uint32_t(255 - row[x]) << 8 | 7);
                        else
                            expected.push_back(
                                uint32_t(row[x]) << 16 | uint32_t(row[line + x]) << 8 | row[2 * line + x]);
                    }
                Decoded decoded = Decode(file, kPixelFormatXRGB8888);
                ASSERT_TRUE(decoded.ok) << decoded.refusal;
                EXPECT_EQ(Pixels(*decoded), expected);
                // A 24-bit file cut short of its last coded byte is refused.
                if (planes == 3) {
                    // One-plane files end with their palette, so only here does the last byte
                    // belong to the coding. The file is refused even when the lost byte is just
                    // padding after an odd width.
                    file.pop_back();
                    EXPECT_FALSE(Decode(file, kPixelFormatXRGB8888).ok);
                }
            }
}

} // namespace KOLVO::Testing
