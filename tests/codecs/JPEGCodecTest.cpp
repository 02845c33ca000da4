/*
 * Checks JPEG decoding in two stages, picking a codec from the header and then decoding into a
 * target, because a file can pass the first and still fail the second. Headers are built by hand
 * where only size, component count or missing tables matter, and fixtures serve where real pixels
 * are needed. Most pixel checks compare two decodes with each other, so they show that target
 * format, key colour and extra markers do not alter the picture, not that its colours are right.
 */
#include "CodecTestSupport.h"

#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

// The markers up to the scan of a picture without any tables.
Bytes BareHeader(uint8_t components, uint16_t width = 1, uint16_t height = 1)
{
    // Start of image, then a baseline frame header. Its length counts itself, 17 for three
    // components, and the height comes before the width, both high byte first.
    Bytes file { 0xFF, 0xD8, 0xFF, 0xC0, 0, uint8_t(8 + 3 * components), 8, uint8_t(height >> 8), uint8_t(height),
        uint8_t(width >> 8), uint8_t(width), components };
    // Each component has its number, 1 x 1 sampling and quantization table 0, which the file never
    // defines.
    for (uint8_t c = 1; c <= components; ++c)
        file.insert(file.end(), { c, 0x11, 0 });
    file.insert(file.end(), { 0xFF, 0xDA, 0, uint8_t(6 + 2 * components), components });
    for (uint8_t c = 1; c <= components; ++c)
        file.insert(file.end(), { c, 0 });
    // The scan covers coefficients 0 to 63, and the end marker follows at once without any coded
    // data.
    file.insert(file.end(), { 0, 0x3F, 0, 0xFF, 0xD9 });
    return file;
}

TEST(JPEGCodecTest, HeaderTellsSizeAndKind)
{
    RefPointer<BitmapCodec> colour = CodecFor(Fixture("photo-444.jpg"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetHeader()->width, 48);
    EXPECT_EQ(colour->GetHeader()->height, 32);
    EXPECT_EQ(colour->GetHeader()->format, kPixelFormatBGR888);
    // Four components (CMYK) are no picture this player shows; nor are bytes
    // that are not a JPEG at all.
    EXPECT_FALSE(CodecFor(BareHeader(4)));
    // The end marker directly after the start leaves no frame header to take a size from.
    EXPECT_FALSE(CodecFor(Bytes { 0xFF, 0xD8, 0xFF, 0xD9, 0, 0 }));
    EXPECT_FALSE(CodecFor(Bytes(64, 0xFF)));
    // Sizes: the largest side taken is 16384; nothing is empty.
    struct SizeCase {
        uint16_t width, height;
        bool taken;
    };
    // 16384 x 16384 is taken although the file has no picture data, so the limits are judged from
    // the header alone.
    for (const SizeCase& c : { SizeCase { 16384, 16384, true }, SizeCase { 16385, 1, false },
             SizeCase { 1, 16385, false }, SizeCase { 0, 1, false }, SizeCase { 1, 0, false } }) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        RefPointer<BitmapCodec> codec = CodecFor(BareHeader(3, c.width, c.height));
        EXPECT_EQ(bool(codec), c.taken);
        if (codec) {
            EXPECT_EQ(codec->GetHeader()->width, c.width);
        }
    }
    // A header without tables reads; its decode fails without harm.
    RefPointer<BitmapCodec> bare = CodecFor(BareHeader(3));
    ASSERT_TRUE(bare);
    Target target(1, 1, kPixelFormatXRGB8888);
    EXPECT_FALSE(bare->Decode(target.info, nullptr));
}

TEST(JPEGCodecTest, GreyPicturesGoThroughAPaletteOfGreys)
{
    Bytes file = Fixture("photo-grey.jpg");
    Decoded indices = Decode(file, kPixelFormatIndex8), sixteen = Decode(file, kPixelFormatRGB565);
    ASSERT_TRUE(indices.ok && sixteen.ok);
    ASSERT_EQ(indices->info.palette.size(), 256u);
    EXPECT_EQ(indices->info.palette[200], (PaletteEntry { 200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1 }));
    for (uint32_t y = 0; y < indices.height; ++y) {
        for (uint32_t x = 0; x < indices.width; ++x) {
            uint32_t grey = indices->Pixel(x, y);
            // Grey 200 gives 25 for red and blue and 50 for green, or 0xCE59: the low bits are cut
            // off, not rounded.
            EXPECT_EQ(sixteen->Pixel(x, y), (grey >> 3) << 11 | (grey >> 2) << 5 | grey >> 3);
        }
    }
}

// The library writes the 32-bit screen formats itself and the rest goes
// through the shared conversion a strip of rows at a time; every way must
// give the picture the conversion of the whole image gives.
TEST(JPEGCodecTest, EveryTargetGetsTheSamePicture)
{
    Bytes file = Fixture("photo-420.jpg");
    Decoded bytes = Decode(file, kPixelFormatBGR888);
    ASSERT_TRUE(bytes.ok);
    for (uint32_t format : { kPixelFormatXRGB8888, kPixelFormatARGB8888, kPixelFormatRGB565, kPixelFormatARGB1555 }) {
        SCOPED_TRACE(format);
        Decoded direct = Decode(file, format);
        ASSERT_TRUE(direct.ok);
        // The reference starts from the BGR 888 decode and converts all rows in one call.
        // Comparing whole buffers also covers bits that hold no colour, such as the fourth byte of
        // XRGB 8888.
        Target whole(bytes.width, bytes.height, format);
        PixelLayout from, to;
        ASSERT_TRUE(from.Describe(kPixelFormatBGR888, bytes->info.pixels, bytes->info.pitch));
        ASSERT_TRUE(to.Describe(format, whole.info.pixels, whole.info.pitch));
        ASSERT_TRUE(ConvertPixels(from, to, bytes.width, bytes.height));
        EXPECT_EQ(direct->buffer, whole.buffer);
    }
}

TEST(JPEGCodecTest, KeyColourLeavesPicturesOpaque)
{
    Bytes file = Fixture("photo-444.jpg");
    Decoded plain = Decode(file, kPixelFormatARGB8888);
    ASSERT_TRUE(plain.ok);
    uint32_t corner = plain->Pixel(0, 0);
    // The key is the picture's own first pixel, so a decoder that applied keys would change at
    // least that one.
    Colour key = Colour::FromBytes(corner >> 16 & 0xFF, corner >> 8 & 0xFF, corner & 0xFF);
    Decoded keyed = Decode(file, kPixelFormatARGB8888, &key);
    ASSERT_TRUE(keyed.ok);
    EXPECT_EQ(keyed->buffer, plain->buffer);
}

TEST(JPEGCodecTest, SkippedMarkersChangeNothing)
{
    Bytes file = Fixture("photo-420.jpg");
    // The extra segment goes right after the two-byte start marker. Its length of 16 counts the
    // two length bytes and the 14 bytes behind them.
    Bytes marked(file.begin(), file.begin() + 2);
    const uint8_t app1[] = { 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0, 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    marked.insert(marked.end(), std::begin(app1), std::end(app1));
    marked.insert(marked.end(), file.begin() + 2, file.end());
    Decoded plain = Decode(file, kPixelFormatXRGB8888), withMarker = Decode(marked, kPixelFormatXRGB8888);
    ASSERT_TRUE(plain.ok && withMarker.ok);
    EXPECT_EQ(withMarker->buffer, plain->buffer);
}

TEST(JPEGCodecTest, FilesCutShortFailToDecode)
{
    for (const char* name : { "photo-444.jpg", "photo-progressive.jpg" }) {
        SCOPED_TRACE(name);
        Bytes file = Fixture(name);
        // The first three quarters still hold the header, so a codec is found and the failure must
        // come from Decode.
        file.erase(file.begin() + file.size() * 3 / 4, file.end());
        RefPointer<BitmapCodec> codec = CodecFor(file);
        ASSERT_TRUE(codec);
        Target target(48, 32, kPixelFormatXRGB8888);
        EXPECT_FALSE(codec->Decode(target.info, nullptr));
        // The complete file is refused too when the target is one pixel narrower than the picture.
        Target small(47, 32, kPixelFormatXRGB8888);
        EXPECT_FALSE(CodecFor(Fixture(name))->Decode(small.info, nullptr));
    }
}

} // namespace
} // namespace KOLVO::Testing
