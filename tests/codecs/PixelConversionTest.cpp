#include "CodecTestSupport.h"

#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <gtest/gtest.h>

namespace KOLVO::Testing {
namespace {

struct PackingCase {
    uint32_t format;
    uint32_t packed;
};

// Each component times the channel's maximum, truncated: r = 1, g = 0.5,
// b = 0.25, a = 0.75 give 31/31/7 in 5-6-5, 15/7/3/11 in 4-4-4-4, and
// 255/127/63/191 in 8-bit channels.
TEST(PixelFormatTest, PacksAColourForEveryFormat)
{
    const PackingCase cases[] = {
        { kPixelFormatRGB565, 0xFBE7 },
        { kPixelFormatRGB555, 0x7DE7 },
        { kPixelFormatARGB1555, 0x7DE7 },
        { kPixelFormatRGB444, 0x0F73 },
        { kPixelFormatARGB4444, 0xBF73 },
        { kPixelFormatRGB888, 0xFF7F3F },
        { kPixelFormatBGR888, 0x3F7FFF },
        { kPixelFormatXRGB8888, 0xFF7F3F },
        { kPixelFormatARGB8888, 0xBFFF7F3F },
        { kPixelFormatRGBX8888, 0xFF7F3F00 },
        { kPixelFormatRGBA8888, 0xFF7F3FBF },
        { kPixelFormatXBGR8888, 0x3F7FFF },
        { kPixelFormatABGR8888, 0xBF3F7FFF },
        { kPixelFormatBGRX8888, 0x3F7FFF00 },
        { kPixelFormatBGRA8888, 0x3F7FFFBF },
        { kPixelFormatIndex8, 0 },
        { kPixelFormatIndex1, 0 },
        { 0, 0 },
        { 0x99, 0 },
    };
    const Colour colour { 1.0f, 0.5f, 0.25f, 0.75f };
    for (const PackingCase& c : cases) {
        EXPECT_EQ(PackColour(c.format, colour), c.packed) << std::hex << c.format;
        ChannelMasks masks;
        if (GetChannelMasks(c.format, masks)) {
            EXPECT_EQ(PixelFormatFromMasks(BitsPerPixel(c.format), masks), c.format) << std::hex << c.format;
        }
    }
    // The single alpha bit is set only for full opacity.
    EXPECT_EQ(PackColour(kPixelFormatARGB1555, Colour { 1.0f, 0.5f, 0.25f, 1.0f }), 0xFDE7u);
    EXPECT_EQ(PixelFormatFromMasks(16, ChannelMasks { 0xF800, 0x07E0, 0x001F, 0x8000 }), 0u);
}

// Converts one row of little-endian source pixels into a target row.
std::vector<uint32_t> ConvertRow(uint32_t from, const std::vector<uint32_t>& pixels, uint32_t to,
    const Colour* key = nullptr, const BasicArray<PaletteEntry>* palette = nullptr, uint32_t rows = 1)
{
    uint32_t width = uint32_t(pixels.size()) / rows;
    uint32_t inBytes = BitsPerPixel(from) / 8;
    Bytes in(pixels.size() * inBytes);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (uint32_t b = 0; b < inBytes; ++b)
            in[i * inBytes + b] = uint8_t(pixels[i] >> (8 * b));
    Target target(width, rows, to);
    PixelLayout source, destination;
    EXPECT_TRUE(source.Describe(from, in.data(), int32_t(width * inBytes)));
    if (palette)
        source.SetPalette(*palette);
    source.SetKey(key);
    EXPECT_TRUE(destination.Describe(to, target.info.pixels, target.info.pitch));
    std::vector<uint32_t> out;
    if (!ConvertPixels(source, destination, width, rows))
        return out;
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < width; ++x)
            out.push_back(target.Pixel(x, y));
    return out;
}

TEST(PixelConversionTest, NarrowChannelsWidenByScaling)
{
    std::vector<uint32_t> ramp;
    for (uint32_t v = 0; v < 32; ++v)
        ramp.push_back(v << 10);
    std::vector<uint32_t> wide = ConvertRow(kPixelFormatRGB555, ramp, kPixelFormatXRGB8888);
    ASSERT_EQ(wide.size(), 32u);
    const uint32_t start[] = { 0, 8, 16, 24, 32, 41 };
    for (uint32_t v = 0; v < 6; ++v)
        EXPECT_EQ(wide[v], start[v] << 16);
    EXPECT_EQ(wide[31], 0xFF0000u);

    std::vector<uint32_t> nibbles;
    for (uint32_t v = 0; v < 16; ++v)
        nibbles.push_back(v << 12 | v);
    std::vector<uint32_t> out = ConvertRow(kPixelFormatARGB4444, nibbles, kPixelFormatARGB8888);
    for (uint32_t v = 0; v < 16; ++v)
        EXPECT_EQ(out[v], (17 * v) << 24 | (17 * v)) << v;
}

TEST(PixelConversionTest, AlphaIsCarriedAddedOrDropped)
{
    // ARGB 8888 into ARGB 1555 keeps the top alpha bit; into 5-6-5 drops it.
    EXPECT_EQ(ConvertRow(kPixelFormatARGB8888, { 0x80F80000, 0x7FF80000 }, kPixelFormatARGB1555),
        (std::vector<uint32_t> { 0xFC00, 0x7C00 }));
    // A source without alpha is opaque in a target with alpha.
    EXPECT_EQ(
        ConvertRow(kPixelFormatRGB888, { 0x123456 }, kPixelFormatARGB8888), (std::vector<uint32_t> { 0xFF123456 }));
    EXPECT_EQ(ConvertRow(kPixelFormatRGB565, { 0xFFFF }, kPixelFormatARGB4444), (std::vector<uint32_t> { 0xFFFF }));
    // Byte orders: red and blue swap between the two 24-bit formats.
    EXPECT_EQ(ConvertRow(kPixelFormatRGB888, { 0x123456 }, kPixelFormatBGR888), (std::vector<uint32_t> { 0x563412 }));
    EXPECT_EQ(
        ConvertRow(kPixelFormatARGB8888, { 0x80123456 }, kPixelFormatRGBA8888), (std::vector<uint32_t> { 0x12345680 }));
}

TEST(PixelConversionTest, KeyColourClearsAlphaOnlyWhereItMatches)
{
    const Colour key = Colour::FromBytes(0x12, 0x34, 0x56);
    EXPECT_EQ(ConvertRow(kPixelFormatRGB888, { 0x123456, 0x123457 }, kPixelFormatARGB8888, &key),
        (std::vector<uint32_t> { 0x00123456, 0xFF123457 }));
    // Identical formats are copied, with the key applied.
    EXPECT_EQ(ConvertRow(kPixelFormatARGB8888, { 0x80123456, 0x80123457 }, kPixelFormatARGB8888, &key),
        (std::vector<uint32_t> { 0x00123456, 0x80123457 }));
    // A 16-bit source compares with the key in its own format.
    const Colour white { 1, 1, 1, 1 };
    EXPECT_EQ(ConvertRow(kPixelFormatRGB565, { 0xFFFF, 0xFFDF }, kPixelFormatARGB8888, &white),
        (std::vector<uint32_t> { 0x00FFFFFF, 0xFFFFFAFF }));
    // No alpha in the target: the key changes nothing.
    EXPECT_EQ(
        ConvertRow(kPixelFormatRGB888, { 0x123456 }, kPixelFormatXRGB8888, &key), (std::vector<uint32_t> { 0x123456 }));
}

TEST(PixelConversionTest, PaletteEntryEqualToTheKeyBecomesTransparent)
{
    BasicArray<PaletteEntry> palette { Colour::FromBytes(10, 20, 30), Colour::FromBytes(255, 0, 255),
        Colour::FromBytes(0, 0, 0) };
    const Colour key = Colour::FromBytes(255, 0, 255);
    EXPECT_EQ(ConvertRow(kPixelFormatIndex8, { 0, 1, 2, 1, 200 }, kPixelFormatARGB8888, &key, &palette),
        (std::vector<uint32_t> { 0xFF0A141E, 0x00FF00FF, 0xFF000000, 0x00FF00FF, 0xFF000000 }));
    EXPECT_EQ(ConvertRow(kPixelFormatIndex8, { 0, 1 }, kPixelFormatRGB565, nullptr, &palette),
        (std::vector<uint32_t> { uint32_t(1 << 11 | 5 << 5 | 3), 0xF81F }));
}

TEST(PixelConversionTest, IndicesWidenAndPairsWithoutConverterFail)
{
    // Sub-byte indices are read from the high bits first.
    Bytes bits { 0xA5 };
    Target wide(8, 1, kPixelFormatIndex8);
    PixelLayout source, destination;
    ASSERT_TRUE(source.Describe(kPixelFormatIndex1, bits.data(), 1));
    ASSERT_TRUE(destination.Describe(kPixelFormatIndex8, wide.info.pixels, wide.info.pitch));
    ASSERT_TRUE(ConvertPixels(source, destination, 8, 1));
    EXPECT_EQ(Bytes(wide.buffer.begin(), wide.buffer.begin() + 8), (Bytes { 1, 0, 1, 0, 0, 1, 0, 1 }));

    Target nibbles(3, 1, kPixelFormatIndex4);
    nibbles.buffer[1] = 0x0F;
    ASSERT_TRUE(destination.Describe(kPixelFormatIndex4, nibbles.info.pixels, nibbles.info.pitch));
    ASSERT_TRUE(ConvertPixels(source, destination, 3, 1));
    // The low nibble of the last byte lies beyond the image and is kept.
    EXPECT_EQ(nibbles.buffer[0], 0x10);
    EXPECT_EQ(nibbles.buffer[1], 0x1F);

    EXPECT_TRUE(ConvertRow(kPixelFormatRGB565, { 1 }, kPixelFormatIndex8).empty());
    Target narrow(2, 1, kPixelFormatIndex4);
    Bytes indices { 1, 2 };
    ASSERT_TRUE(source.Describe(kPixelFormatIndex8, indices.data(), 2));
    ASSERT_TRUE(destination.Describe(kPixelFormatIndex4, narrow.info.pixels, narrow.info.pitch));
    EXPECT_FALSE(ConvertPixels(source, destination, 2, 1));
    EXPECT_FALSE(destination.Describe(0x99, narrow.info.pixels, narrow.info.pitch));
}

TEST(PixelConversionTest, TrueColourIntoSixteenBitsDiffusesTheDroppedBits)
{
    // Red 4 drops 4, 6, 7 along the first row; the second row runs right to
    // left and gathers enough from above to reach 8 at its last two pixels.
    std::vector<uint32_t> flat(6, 0x040000);
    EXPECT_EQ(ConvertRow(kPixelFormatRGB888, flat, kPixelFormatRGB565, nullptr, nullptr, 2),
        (std::vector<uint32_t> { 0, 0, 0, 0x0800, 0x0800, 0 }));
    // Values the target holds exactly carry no error.
    EXPECT_EQ(ConvertRow(kPixelFormatXRGB8888, { 0xF8FC08, 0x080400 }, kPixelFormatRGB565),
        (std::vector<uint32_t> { 0xFFE1, 0x0820 }));
    // Values near the top saturate instead of wrapping.
    EXPECT_EQ(ConvertRow(kPixelFormatRGB888, { 0xFEFEFE, 0xFEFEFE }, kPixelFormatRGB565),
        (std::vector<uint32_t> { 0xFFFF, 0xFFFF }));
}

TEST(PixelConversionTest, KeyPixelsTakeNoErrorAndPassNoneOn)
{
    // Red 207 would become 210 (26 in five bits) with the error of the first
    // pixel, and would lift the 7 after it to 8.
    const Colour key = Colour::FromBytes(207, 0, 0);
    EXPECT_EQ(ConvertRow(kPixelFormatRGB888, { 0x070000, 0xCF0000, 0x070000 }, kPixelFormatARGB1555, &key),
        (std::vector<uint32_t> { 0x8000, 25 << 10, 0x8000 }));
    EXPECT_EQ(ConvertRow(kPixelFormatRGB888, { 0x070000, 0xCF0000, 0x070000 }, kPixelFormatARGB1555),
        (std::vector<uint32_t> { 0x8000, 0x8000 | 26 << 10, 0x8000 | 1 << 10 }));
}

// Each instruction set the conversions are built for gives the pixels the
// plain loops give: every pair of the common formats, with and without a key,
// on rows long enough for the vector loops and their ends.
TEST(PixelConversionTest, EveryInstructionSetGivesThePlainPixels)
{
    const uint32_t sources[] = { kPixelFormatRGB888, kPixelFormatBGR888, kPixelFormatXRGB8888, kPixelFormatARGB8888,
        kPixelFormatRGBA8888, kPixelFormatABGR8888, kPixelFormatRGB565, kPixelFormatARGB1555, kPixelFormatIndex8 };
    const uint32_t targets[] = { kPixelFormatXRGB8888, kPixelFormatARGB8888, kPixelFormatBGRA8888, kPixelFormatRGB888,
        kPixelFormatBGR888, kPixelFormatRGB565, kPixelFormatARGB1555, kPixelFormatARGB4444 };
    BasicArray<PaletteEntry> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back(Colour::FromBytes(uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13)));
    const Colour key = Colour::FromBytes(0x12, 0x34, 0x56);
    uint32_t seed = 12345;
    std::vector<uint32_t> pixels(77 * 3);
    for (uint32_t& pixel : pixels) {
        seed = seed * 1664525 + 1013904223;
        pixel = seed;
    }
    const SimdPath paths[] = { SimdPath::SSE2, SimdPath::AVX2 };
    for (uint32_t from : sources)
        for (uint32_t to : targets)
            for (bool keyed : { false, true }) {
                std::vector<uint32_t> row = pixels;
                // Some pixels equal the key in every source format.
                for (size_t i = 0; i < row.size(); i += 5)
                    row[i] = from == kPixelFormatIndex8 ? 3 : 0x123456;
                if (from == kPixelFormatIndex8)
                    palette[3] = key;
                ASSERT_TRUE(UseConversionPath(SimdPath::Plain));
                const std::vector<uint32_t> plain = ConvertRow(from, row, to, keyed ? &key : nullptr, &palette, 3);
                ASSERT_EQ(plain.size(), row.size()) << std::hex << from << " into " << to;
                for (SimdPath path : paths) {
                    if (!UseConversionPath(path))
                        continue;
                    EXPECT_EQ(ConvertRow(from, row, to, keyed ? &key : nullptr, &palette, 3), plain)
                        << SimdPathName(path) << ": " << std::hex << from << " into " << to << (keyed ? ", keyed" : "");
                }
            }
    UseConversionPath(FastestSimdPath());
}

} // namespace
} // namespace KOLVO::Testing
