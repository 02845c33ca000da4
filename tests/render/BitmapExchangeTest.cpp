// A bitmap takes a producer's memory in place of its own when the memory
// holds the whole bitmap in its format, and gives its own back.
#include "codecs/PixelFormat.h"
#include "render/BaseBitmap.h"

#include <gtest/gtest.h>

namespace KOLVO {
namespace {

RefPointer<BaseNoDisplayBitmap> MakeBitmap(uint32_t format)
{
    RefPointer<BaseNoDisplayBitmap> bitmap(new BaseNoDisplayBitmap);
    EXPECT_TRUE(bitmap->Create(kBitmapReadable | kBitmapWritable, { 10, 6 }, format, {}));
    return bitmap;
}

TEST(BitmapExchange, TakesMemoryThatHoldsTheBitmapAndGivesItsOwnBack)
{
    RefPointer<BaseNoDisplayBitmap> bitmap = MakeBitmap(kPixelFormatXRGB8888);
    const uint8_t* own = bitmap->Info().pixels;
    int32_t ownPitch = bitmap->Info().pitch;
    // Rows wider than the bitmap's, as the converters lay them out.
    int32_t pitch = 64;
    PixelMemory memory = PixelMemory::Zeroed(size_t(pitch) * 6);
    uint8_t* given = memory.Data();
    given[pitch * 5 + 4 * 9] = 0x7F;
    ASSERT_TRUE(bitmap->ExchangePixels(memory, pitch, kPixelFormatXRGB8888));
    EXPECT_EQ(bitmap->Info().pixels, given);
    EXPECT_EQ(bitmap->Info().pitch, 64);
    EXPECT_EQ(bitmap->GetPixel({ 9, 5 }), 0x7F);
    EXPECT_EQ(memory.Data(), own);
    EXPECT_EQ(pitch, ownPitch);
    // The memory given back is the bitmap's former memory, freed as such.
    ASSERT_TRUE(bitmap->ExchangePixels(memory, pitch, kPixelFormatXRGB8888));
    EXPECT_EQ(bitmap->Info().pixels, own);
    EXPECT_EQ(memory.Data(), given);
}

TEST(BitmapExchange, RefusesMemoryThatCannotHoldTheBitmap)
{
    struct Case {
        const char* what;
        uint32_t bitmapFormat;
        uint32_t format;
        int32_t pitch;
        size_t bytes;
    };
    const Case cases[] = {
        { "another format", kPixelFormatXRGB8888, kPixelFormatRGB565, 64, 64 * 6 },
        { "rows shorter than the bitmap's", kPixelFormatXRGB8888, kPixelFormatXRGB8888, 36, 64 * 6 },
        { "fewer rows", kPixelFormatXRGB8888, kPixelFormatXRGB8888, 64, 64 * 5 + 40 },
        { "no pitch", kPixelFormatXRGB8888, kPixelFormatXRGB8888, 0, 64 * 6 },
        { "a palette bitmap", kPixelFormatIndex8, kPixelFormatIndex8, 64, 64 * 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPointer<BaseNoDisplayBitmap> bitmap = MakeBitmap(c.bitmapFormat);
        const uint8_t* own = bitmap->Info().pixels;
        PixelMemory memory = PixelMemory::Zeroed(c.bytes);
        const uint8_t* given = memory.Data();
        int32_t pitch = c.pitch;
        EXPECT_FALSE(bitmap->ExchangePixels(memory, pitch, c.format));
        EXPECT_EQ(bitmap->Info().pixels, own);
        EXPECT_EQ(memory.Data(), given);
        EXPECT_EQ(pitch, c.pitch);
    }
    PixelMemory none;
    int32_t pitch = 64;
    EXPECT_FALSE(MakeBitmap(kPixelFormatRGB565)->ExchangePixels(none, pitch, kPixelFormatRGB565));
}

} // namespace
} // namespace KOLVO
