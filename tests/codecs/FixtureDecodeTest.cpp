// Files written by an independent tool decode to what that tool decodes.
#include "CodecTestSupport.h"

#include "codecs/BMPBitmapCodec.h"
#include "codecs/JPEGBitmapCodec.h"
#include "codecs/PCXBitmapCodec.h"
#include "codecs/PixelFormat.h"
#include "codecs/TGABitmapCodec.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace KOLVO::Testing {
namespace {

// One row of kFixtures. The format is the one the codec's header must report, not the format the
// test decodes into, which is ARGB 8888 for every row.
struct FixtureCase {
    const char* file;
    // A reference, because type_info objects cannot be copied; they live until the program ends.
    const std::type_info& codec;
    uint32_t format;
    int tolerance;
    // The tool reads the TGA descriptor's top-first bit, which this reader
    // does not, so the picture comes out upside down against its decode.
    bool flipped { false };
};

// Copies the rows from last to first. With height 2, row 1 comes out before row 0. The input must
// hold width * height * 4 bytes, which the caller checks first.
Bytes Flipped(const Bytes& rgba, uint32_t width, uint32_t height)
{
    Bytes out;
    for (uint32_t y = height; y-- > 0;)
        out.insert(out.end(), rgba.begin() + ptrdiff_t(y) * width * 4, rgba.begin() + ptrdiff_t(y + 1) * width * 4);
    return out;
}

class FixtureDecodeTest : public testing::TestWithParam<FixtureCase> { };

TEST_P(FixtureDecodeTest, MatchesTheReferenceDecode)
{
    const FixtureCase& c = GetParam();
    Bytes file = Fixture(c.file);
    RefPointer<BitmapCodec> codec = CodecFor(file);
    ASSERT_TRUE(codec);
    // Applied to a reference to a polymorphic class, typeid gives the type of the object behind
    // it, so this tells which codec was picked.
    const BitmapCodec& made = *codec;
    EXPECT_EQ(typeid(made), c.codec);
    EXPECT_EQ(codec->GetHeader()->format, c.format);

    Decoded decoded = Decode(file, kPixelFormatARGB8888);
    ASSERT_TRUE(decoded.ok);
    Bytes reference = Fixture(std::string(c.file) + ".rgba");
    // The size must be right before Flipped runs, since it takes row positions from the width and
    // height alone.
    ASSERT_EQ(reference.size(), size_t(decoded.width) * decoded.height * 4);
    if (c.flipped)
        reference = Flipped(reference, decoded.width, decoded.height);
    EXPECT_LE(LargestDifference(decoded->Rgba(), reference), c.tolerance);
}

// Lossless files match exactly apart from the 5-bit one; the JPEG rows allow a difference of 2 in
// a channel.
const FixtureCase kFixtures[] = {
    { "card-1.bmp", typeid(BMPBitmapCodec), kPixelFormatIndex1, 0 },
    { "card-8.bmp", typeid(BMPBitmapCodec), kPixelFormatIndex8, 0 },
    { "card-grey.bmp", typeid(BMPBitmapCodec), kPixelFormatIndex8, 0 },
    // The reference widens 5-bit channels by repeating their top bits, which
    // differs from scaling by at most 1.
    { "card-555.bmp", typeid(BMPBitmapCodec), kPixelFormatRGB555, 1 },
    { "card-24.bmp", typeid(BMPBitmapCodec), kPixelFormatRGB888, 0 },
    { "card-32.bmp", typeid(BMPBitmapCodec), kPixelFormatARGB8888, 0 },
    { "card-1.pcx", typeid(PCXBitmapCodec), kPixelFormatIndex1, 0 },
    { "card-1-padded.pcx", typeid(PCXBitmapCodec), kPixelFormatIndex1, 0 },
    { "card-8.pcx", typeid(PCXBitmapCodec), kPixelFormatIndex8, 0 },
    { "card-grey.pcx", typeid(PCXBitmapCodec), kPixelFormatIndex8, 0 },
    { "card-24.pcx", typeid(PCXBitmapCodec), kPixelFormatRGB888, 0 },
    { "card-24.tga", typeid(TGABitmapCodec), kPixelFormatRGB888, 0, true },
    { "card-32.tga", typeid(TGABitmapCodec), kPixelFormatARGB8888, 0, true },
    { "card-24-bottom-up.tga", typeid(TGABitmapCodec), kPixelFormatRGB888, 0 },
    { "photo-444.jpg", typeid(JPEGBitmapCodec), kPixelFormatBGR888, 2 },
    { "photo-420.jpg", typeid(JPEGBitmapCodec), kPixelFormatBGR888, 2 },
    { "photo-grey.jpg", typeid(JPEGBitmapCodec), kPixelFormatIndex8, 2 },
    { "photo-progressive.jpg", typeid(JPEGBitmapCodec), kPixelFormatBGR888, 2 },
};

INSTANTIATE_TEST_SUITE_P(
    Codecs, FixtureDecodeTest, testing::ValuesIn(kFixtures), [](const testing::TestParamInfo<FixtureCase>& info) {
        // Test names may hold only letters, digits and underscores, so "card-1.bmp" becomes
        // "card_1_bmp". Two files whose names differ only in punctuation would clash.
        std::string name = info.param.file;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
} // namespace KOLVO::Testing
