/*
 * Checks the rules by which a software control manager with a 64 x 48 screen shares, refuses and
 * converts bitmaps. The fixture registers the storage and codec factories, makes the manager and
 * writes a small indexed BMP into a temporary folder before each test. Requests go through the
 * manager's factory as load or create arguments, and the results are judged by object identity,
 * format, pixel values and the number of cached entries. The cache must not keep a bitmap alive,
 * so a test decides what stays cached through the references it holds.
 */
#include "SoftwareTestSupport.h"
#include "codecs/BitmapCodecFactory.h"
#include "codecs/BitmapLoadArgs.h"
#include "codecs/PixelFormat.h"
#include "render/BaseBitmap.h"
#include "render/BaseBitmapFactory.h"
#include "storage/Folders.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// An uncompressed 8-bit BMP, bottom row first, whose palette entry i is
// (i, 2i, 255 - i); the indices are given top row first.
std::vector<uint8_t> IndexedBMP(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 8 bytes, a width of 4
    // stays at 4.
    uint32_t pitch = (width + 3) & ~3u;
    // File header, info header and 256 palette entries of four bytes make 1078, so a 4 x 2 image
    // gives a file of 1086 bytes.
    uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out(offset + pitch * height, 0);
    // Stores the least significant byte first, as BMP wants it, whatever the byte order of the
    // host.
    auto put = [&out](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + i] = uint8_t(value >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, uint32_t(out.size()), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    // Fields passed over keep the zero the vector was filled with; for the compression field at 30
    // that means uncompressed.
    put(46, 256, 4);
    for (uint32_t i = 0; i < 256; ++i) {
        // The file holds blue, green, red and a zero byte. Doubled green wraps from index 128 on:
        // entry 200 has green 144, not 400.
        out[54 + i * 4] = uint8_t(255 - i);
        out[54 + i * 4 + 1] = uint8_t(2 * i);
        out[54 + i * 4 + 2] = uint8_t(i);
    }
    // With height 2 and pitch 4 the top row lands at 1078 + 4 = 1082 and the lower row at 1078.
    // The caller must supply at least width * height indices, as the loop does not check.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            out[offset + (height - 1 - y) * pitch + x] = indices[y * width + x];
    return out;
}

// In a bitmap four wide the index at column x, row y is y * 4 + x + 1, so a pixel value tells
// which position was read.
const std::vector<uint8_t> kIndices { 1, 2, 3, 4, 5, 6, 7, 8 };

class BitmapCache : public SoftwareTest {
protected:
    void SetUp() override
    {
        SoftwareTest::SetUp();
        ASSERT_TRUE(RegisterStorageFactories());
        RegisterBitmapCodecs();
        m_manager = Make(64, 48);
        ASSERT_TRUE(m_manager);
        m_path = Write("Card.bmp", IndexedBMP(4, 2, kIndices));
    }
    void TearDown() override
    {
        // Fixture members outlive TearDown, so the manager has to be let go by hand before the
        // base class takes down its part.
        m_manager = nullptr;
        SoftwareTest::TearDown();
    }

    // The reload test calls this again with the same name to change the file behind an unchanged
    // path.
    Path Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteFile(m_folder / name, bytes);
        Path path;
        path.Navigate(NativeToStoragePath(String::FromUtf8(m_folder / name)));
        return path;
    }
    RefPointer<Bitmap> Load(const Path& path, uint32_t flags, const Colour& key = {})
    {
        Bitmap::LoadArgs args;
        args.flags = flags;
        args.path = path;
        args.keyColour = key;
        return m_manager->GetFactory()->CreateAs<Bitmap>(&args);
    }
    RefPointer<Bitmap> Create(uint32_t flags, Size size, Size capacity = {}, uint32_t format = 0)
    {
        Bitmap::CreateArgs args;
        args.flags = flags;
        args.size = size;
        args.capacity = capacity;
        args.format = format;
        return m_manager->GetFactory()->CreateAs<Bitmap>(&args);
    }
    // The factory map is keyed by the address of the type information. The result is null if no
    // factory is entered for Bitmap or it is of another class, so a test that needs the count
    // checks the pointer first or relies on the fixture.
    BaseBitmapFactory* Cache()
    {
        const auto& map = m_manager->GetFactory()->Map();
        auto found = map.find(&typeid(Bitmap));
        return found == map.end() ? nullptr : dynamic_cast<BaseBitmapFactory*>(found->second.Get());
    }

    TempFolder m_folder;
    RefPointer<SoftwareControlManager> m_manager;
    Path m_path;
};

} // namespace

TEST_F(BitmapCache, OneBitmapPerFileWhileSomethingHoldsIt)
{
    RefPointer<Bitmap> first = Load(m_path, kBitmapReadable);
    RefPointer<Bitmap> second = Load(m_path, kBitmapReadable);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    ASSERT_TRUE(Cache());
    EXPECT_EQ(Cache()->CachedCount(), 1u);

    // The same file cannot be held twice with other flags.
    EXPECT_FALSE(Load(m_path, kBitmapReadable | kBitmapColourKey));

    // Writable bitmaps are loaded afresh and never cached.
    RefPointer<Bitmap> writable = Load(m_path, kBitmapReadable | kBitmapWritable);
    RefPointer<Bitmap> another = Load(m_path, kBitmapReadable | kBitmapWritable);
    ASSERT_TRUE(writable && another);
    EXPECT_NE(writable.Get(), first.Get());
    EXPECT_NE(writable.Get(), another.Get());
    EXPECT_EQ(Cache()->CachedCount(), 1u);

    // These were the last two references to the cached bitmap. The writable ones are still held
    // here, so a count of zero also shows that they have no entry.
    first = second = nullptr;
    EXPECT_EQ(Cache()->CachedCount(), 0u);
    // Released: the file is read again, now with any flags.
    Write("Card.bmp", IndexedBMP(4, 2, { 9, 9, 9, 9, 9, 9, 9, 9 }));
    RefPointer<Bitmap> reloaded = Load(m_path, kBitmapReadable | kBitmapColourKey);
    ASSERT_TRUE(reloaded);
    // Index 9 has the palette colour (9, 18, 246). The old content would give index 1, so this
    // value proves a fresh read.
    EXPECT_EQ(reloaded->GetPixel({ 0, 0 }), int64_t(0x09 << 16 | 0x12 << 8 | 0xF6));
}

TEST_F(BitmapCache, DisplayBitmapsTakeTheScreenFormat)
{
    RefPointer<Bitmap> bitmap = Load(m_path, kBitmapReadable);
    ASSERT_TRUE(bitmap);
    BitmapInfo info = bitmap->GetInfo();
    EXPECT_EQ(info.format, kPixelFormatXRGB8888);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.pitch % 16, 0);
    // Index 6 at column 1 of the lower row.
    EXPECT_EQ(bitmap->GetPixel({ 1, 1 }), int64_t(6 << 16 | 12 << 8 | 249));
    // Columns run from 0 to 3. The answer for a point outside is -1 because 0 is a valid pixel,
    // black.
    EXPECT_EQ(bitmap->GetPixel({ 4, 0 }), -1);

    // Not readable: no pixel queries.
    RefPointer<Bitmap> hidden = Load(Write("Other.bmp", IndexedBMP(4, 2, kIndices)), 0);
    // A second file is needed: the first is still held as readable, and a request for it with
    // other flags would be refused.
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->GetPixel({ 0, 0 }), -1);
    EXPECT_FALSE(hidden->Lock(kBitmapLockRead));
}

TEST_F(BitmapCache, MemoryBitmapsKeepTheFilesPaletteIndices)
{
    RefPointer<Bitmap> bitmap = Load(m_path, kBitmapMemoryOnly | kBitmapReadable);
    ASSERT_TRUE(bitmap);
    BitmapInfo info = bitmap->GetInfo();
    EXPECT_EQ(info.format, kPixelFormatIndex8);
    ASSERT_EQ(info.palette.size(), 256u);
    // Palette entry 7 is (7, 14, 248), held as fractions of 255.
    EXPECT_FLOAT_EQ(info.palette[7].green, 14.0f / 255.0f);
    struct Case {
        Point point;
        int64_t value;
    };
    // Fractions are taken down, so (3.9, 1.9) is column 3, row 1 with index 8. Cutting towards
    // zero would turn -0.5 into column 0 and wrongly answer 1.
    const Case cases[] = { { { 0, 0 }, 1 }, { { 3, 0 }, 4 }, { { 3.9f, 1.9f }, 8 }, { { 4, 0 }, -1 }, { { 0, 2 }, -1 },
        { { -0.5f, 0 }, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(bitmap->GetPixel(c.point), c.value) << c.point.x << ", " << c.point.y;
}

TEST_F(BitmapCache, RefusedRequests)
{
    struct Case {
        const char* name;
        uint32_t flags;
        Size size;
        Size capacity;
    };
    // Sizes are measured against the 64 x 48 screen, so 65 is one column too many. A capacity left
    // empty is not compared with the size, as the successful request at the end of this test
    // shows.
    const Case cases[] = {
        { "colour key with alpha", kBitmapColourKey | kBitmapAlpha, { 4, 4 }, {} },
        { "colour key with alpha or ARGB", kBitmapColourKey | kBitmapAlphaOrARGB, { 4, 4 }, {} },
        { "wider than the screen", 0, { 65, 4 }, {} },
        { "capacity wider than the screen", 0, { 4, 4 }, { 65, 4 } },
        { "capacity below the size", 0, { 4, 4 }, { 3, 4 } },
        { "nothing wide", 0, { 0, 4 }, {} },
        { "above the largest image", kBitmapMemoryOnly, { 16385, 1 }, {} },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Create(c.flags, c.size, c.capacity)) << c.name;
    // The signature is right, but the file stops after five bytes, inside its 14-byte file header.
    EXPECT_FALSE(Load(Write("Broken.bmp", { 'B', 'M', 1, 2, 3 }), kBitmapReadable));
    EXPECT_EQ(Cache()->CachedCount(), 0u);

    // Fractions are raised to whole pixels; alpha needs a format with alpha.
    RefPointer<Bitmap> made = Create(kBitmapAlphaOrARGB, { 2.5f, 1.2f });
    ASSERT_TRUE(made);
    // The request leaves the format at 0, so it is the flag that brings about a format with alpha.
    EXPECT_EQ(made->GetInfo().format, kPixelFormatARGB8888);
    EXPECT_EQ(made->GetInfo().width, 3);
    EXPECT_EQ(made->GetInfo().height, 2);
}

TEST_F(BitmapCache, ScreenOfAnotherDepthDecodesFileBitmapsAgain)
{
    RefPointer<Bitmap> loaded = Load(m_path, kBitmapReadable);
    RefPointer<Bitmap> alpha = Create(kBitmapAlphaOrARGB | kBitmapReadable, { 4, 4 });
    ASSERT_TRUE(loaded && alpha);
    ControlManager::DisplaySettings settings = m_manager->GetDisplaySettings();
    settings.fullscreen = true;
    settings.depth = 16;
    ASSERT_TRUE(m_manager->SetDisplaySettings(settings));
    EXPECT_EQ(m_manager->ScreenFormat(), kPixelFormatRGB565);
    // The reference held since before the switch now reports the new format, so holders need not
    // load again. The expected pixel packs to 0 << 11 | 3 << 5 | 31 = 127.
    EXPECT_EQ(loaded->GetInfo().format, kPixelFormatRGB565);
    // Index 6 is (6, 12, 249) in RGB565.
    EXPECT_EQ(loaded->GetPixel({ 1, 1 }), int64_t((6 >> 3) << 11 | (12 >> 2) << 5 | (249 >> 3)));
    // Its own format stays.
    EXPECT_EQ(alpha->GetInfo().format, kPixelFormatARGB8888);
}
