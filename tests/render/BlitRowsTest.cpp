// Every instruction set's blitter rows against the plain ones, over row
// lengths that cover each set's wide steps and tails and over start offsets
// that cover every alignment; then whole blits, stretched and not, through
// the blitter with each set forced. A set this processor lacks is skipped.
#include "render/BlitRows.h"
#include "codecs/BitmapInfo.h"
#include "codecs/PixelFormat.h"
#include "render/SoftwareBlitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace KOLVO;

namespace {

// ARGB sources with the cases the loops treat apart: all zero, alpha 0 with
// colour, opaque, saturating (colour above alpha) and anything.
std::vector<uint32_t> Sources(size_t count, uint32_t seed)
{
    // A seeded Mersenne Twister gives the same numbers on every run, so a mismatch comes back with
    // the same pixels.
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(count);
    for (uint32_t& pixel : pixels) {
        uint32_t any = random();
        switch (random() % 6) {
        case 0:
            pixel = 0;
            break;
        case 1:
            pixel = any & 0x00FFFFFF;
            break;
        case 2:
            pixel = any | 0xFF000000;
            break;
        case 3: {
            // Premultiplied grey: scaling by alpha keeps each channel at or below it. Alpha 128
            // with a byte of 200 gives 128 * 200 / 255 = 100 for all three.
            uint32_t a = any >> 24, c = a * ((any >> 8) & 0xFF) / 255;
            pixel = a << 24 | c << 16 | c << 8 | c;
            break;
        }
        default:
            pixel = any;
        }
    }
    return pixels;
}

template<class P>
std::vector<P> Targets(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<P> pixels(count);
    for (P& pixel : pixels)
        pixel = P(random());
    return pixels;
}

// Runs each test once per instruction set. rows holds the loops under test and plain the reference
// they must equal bit for bit; the tests use rows without a check, so SetUp has to skip where it
// is null.
class BlitRowsPath : public ::testing::TestWithParam<SimdPath> {
protected:
    void SetUp() override
    {
        rows = BlitRowsFor(GetParam());
        if (!rows)
            GTEST_SKIP() << SimdPathName(GetParam()) << " is not available on this processor";
    }
    // The chosen path is static state of the blitter that outlives a test, so the fastest one is
    // put back for whatever runs next in the process.
    void TearDown() override { SoftwareBlitter::UsePath(FastestSimdPath()); }

    const BlitRows* rows { nullptr };
    const BlitRows& plain { *BlitRowsFor(SimdPath::Plain) };
};

// With sixteen 16-bit pixels to a 32-byte register, 70 pixels are four registers and 6 left over.
constexpr int32_t kLongest = 70;
constexpr int32_t kOffsets = 8;

} // namespace

// Both sides start from equal targets and the whole vectors are compared, so a write before the
// offset or past the row shows as well as a wrong pixel. The targets carry over from one operation
// to the next; a failed EXPECT does not stop the test, so one mismatch can show again in the
// checks after it.
TEST_P(BlitRowsPath, RowsMatchThePlainLoopsAtEveryLengthAndOffset)
{
    // The furthest row covers indices 7 to 76 of 78, so at least one pixel past the end is there
    // to catch an overrun.
    const size_t size = kLongest + kOffsets;
    std::vector<uint32_t> sources = Sources(size, 1);
    // Key pixels in the sources so that both sides of the compare occur.
    for (size_t i = 0; i < size; i += 3)
        sources[i] = 0x00FF00FF;
    std::vector<uint16_t> sources16(size);
    // Every third pixel is the key, and 3 shares no factor with the power-of-two register widths,
    // so the key passes through each lane in turn.
    for (size_t i = 0; i < size; ++i)
        sources16[i] = i % 3 ? uint16_t(sources[i] ^ (sources[i] >> 16)) : 0xF81F;
    for (int32_t offset = 0; offset < kOffsets; ++offset)
        for (int32_t count = 0; count <= kLongest; ++count) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", " << count << " pixels");
            const uint32_t* in = sources.data() + offset;
            const uint16_t* in16 = sources16.data() + offset;
            auto expect16 = Targets<uint16_t>(size, uint32_t(count)), got16 = expect16;
            auto expect32 = Targets<uint32_t>(size, uint32_t(count)), got32 = expect32;

            plain.blend16(expect16.data() + offset, in, count);
            rows->blend16(got16.data() + offset, in, count);
            EXPECT_EQ(got16, expect16) << "blend into RGB565";
            plain.blend32(expect32.data() + offset, in, count);
            rows->blend32(got32.data() + offset, in, count);
            EXPECT_EQ(got32, expect32) << "blend into XRGB8888";

            plain.key16(expect16.data() + offset, in16, count, 0xF81F, 0xFFFF);
            rows->key16(got16.data() + offset, in16, count, 0xF81F, 0xFFFF);
            EXPECT_EQ(got16, expect16) << "keyed copy, 16 bits";
            plain.key32(expect32.data() + offset, in, count, 0x00FF00FF, 0x00FFFFFF);
            rows->key32(got32.data() + offset, in, count, 0x00FF00FF, 0x00FFFFFF);
            EXPECT_EQ(got32, expect32) << "keyed copy, 32 bits";

            // Exactly the row's bytes: the wide loads read more than they use.
            std::vector<uint8_t> bytes(size_t(offset) + 3 * size_t(count));
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = uint8_t(sources[i / 3] >> (8 * (i % 3)));
            // The offset counts bytes in the source but pixels in the target. With offset 0 and
            // count 0 the source is an empty vector, whose data() may be null, so the loops must
            // not read for an empty row.
            plain.rgb24To32(expect32.data() + offset, bytes.data() + offset, count);
            rows->rgb24To32(got32.data() + offset, bytes.data() + offset, count);
            EXPECT_EQ(got32, expect32) << "red, green, blue bytes into 32 bits";

            // The two bytes of 0xBEEF differ, as do the four of 0x00C0FFEE below, so a fill that
            // repeated a single byte or swapped them would show.
            plain.fill16(expect16.data() + offset, count, 0xBEEF);
            rows->fill16(got16.data() + offset, count, 0xBEEF);
            EXPECT_EQ(got16, expect16) << "fill, 16 bits";
            plain.fill32(expect32.data() + offset, count, 0x00C0FFEE);
            rows->fill32(got32.data() + offset, count, 0x00C0FFEE);
            EXPECT_EQ(got32, expect32) << "fill, 32 bits";
        }
}

TEST_P(BlitRowsPath, EveryAlphaOverEveryTargetChannelValue)
{
    // Each alpha with each colour value of a premultiplied source over each
    // value a target channel can hold, in all three channels at once.
    std::vector<uint32_t> in;
    std::vector<uint32_t> targets32;
    std::vector<uint16_t> targets16;
    // Steps of 5 include both 0 and 255 and, being smaller than 8, reach all 32 values of a 5-bit
    // channel. That makes 256 * 4 * 52 = 53248 pixels, run as a single row.
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c : { 0u, a / 2, a, 255u })
            for (uint32_t d = 0; d < 256; d += 5) {
                // Alpha 128 with c 64 gives 0x8040BF15: green is 191, above alpha, and over a
                // target green of 255 the sum of 191 and about 127 has to saturate.
                in.push_back(a << 24 | c << 16 | (255 - c) << 8 | c / 3);
                targets32.push_back(d << 16 | (255 - d) << 8 | d / 2);
                targets16.push_back(uint16_t((d >> 3) << 11 | (d & 63) << 5 | (31 - (d >> 3))));
            }
    auto count = int32_t(in.size());
    auto expect32 = targets32, got32 = targets32;
    auto expect16 = targets16, got16 = targets16;
    plain.blend32(expect32.data(), in.data(), count);
    rows->blend32(got32.data(), in.data(), count);
    EXPECT_EQ(got32, expect32);
    plain.blend16(expect16.data(), in.data(), count);
    rows->blend16(got16.data(), in.data(), count);
    EXPECT_EQ(got16, expect16);
}

// Each case runs for both screen formats, for rows running down and up, and for four operations: 8
// * 2 * 2 * 4 = 128 comparisons. The whole screen buffers are compared, so pixels outside the
// destination count too.
TEST_P(BlitRowsPath, WholeBlitsStretchedOrNotMatchThePlainBlitter)
{
    struct Case {
        const char* name;
        IntRect dest;
        IntRect src;
    };
    // The rects hold left, top, right and bottom edges: the first destination is 40 - 3 = 37 by 29
    // - 2 = 27, like its source, and the shrunk case squeezes 41 by 30 pixels into 17 by 9.
    const Case cases[] = {
        { "same size, odd width", { 3, 2, 40, 29 }, { 1, 1, 38, 28 } },
        { "stretched up by 2", { 0, 0, 58, 44 }, { 4, 3, 33, 25 } },
        { "stretched by an odd factor", { 5, 1, 62, 47 }, { 0, 0, 23, 19 } },
        { "shrunk", { 2, 2, 19, 11 }, { 0, 0, 41, 30 } },
        { "one pixel", { 7, 7, 8, 8 }, { 2, 3, 3, 4 } },
        // Rects that end at the last pixel of the last row: nothing may be
        // read or written past the buffers' ends.
        { "same size, at the far edges", { 27, 21, 64, 48 }, { 27, 21, 64, 48 } },
        { "stretched from the far edges", { 1, 5, 64, 48 }, { 51, 40, 64, 48 } },
        { "whole", { 0, 0, 64, 48 }, { 0, 0, 64, 48 } },
    };
    constexpr int32_t kWidth = 64, kHeight = 48;
    std::vector<uint32_t> argb = Sources(size_t(kWidth) * kHeight, 7);
    BitmapInfo source;
    source.pixels = reinterpret_cast<uint8_t*>(argb.data());
    source.width = kWidth;
    source.height = kHeight;
    source.pitch = kWidth * 4;
    source.format = kPixelFormatARGB8888;
    // Rows that run up in memory, as a picture stored bottom-up gives them.
    auto upward = [](BitmapInfo info) {
        // The pointer goes to the last row and the pitch turns negative: 64 by 48 ARGB pixels then
        // start at byte 47 * 256 = 12032 and step by -256.
        info.pixels += ptrdiff_t(info.height - 1) * info.pitch;
        info.pitch = -info.pitch;
        return info;
    };
    for (uint32_t format : { kPixelFormatRGB565, kPixelFormatXRGB8888 }) {
        bool wide = format == kPixelFormatXRGB8888;
        int32_t bytes = wide ? 4 : 2;
        // A source in the screen format for the copies, its key pixels
        // where the ARGB source has alpha 0.
        std::vector<uint8_t> same(size_t(kWidth) * kHeight * size_t(bytes));
        uint32_t key = wide ? 0x00FF00FF : 0xF81F;
        for (size_t i = 0; i < argb.size(); ++i) {
            uint32_t value = argb[i] >> 24 ? argb[i] & 0x00FFFFFF : key;
            if (!wide)
                value = argb[i] >> 24 ? uint16_t(value ^ (value >> 16)) : key;
            // Copies the low bytes of value, two for RGB565, which come first on the little-endian
            // x86 processors these instruction sets belong to.
            std::memcpy(&same[i * size_t(bytes)], &value, size_t(bytes));
        }
        BitmapInfo copied = source;
        copied.pixels = same.data();
        copied.pitch = kWidth * bytes;
        copied.format = format;
        for (const Case& c : cases)
            for (bool up : { false, true })
                for (int operation = 0; operation < 4; ++operation) {
                    SCOPED_TRACE(testing::Message() << c.name << ", " << (wide ? "32" : "16") << " bits, "
                                                    << (up ? "rows upward, " : "") << "operation " << operation);
                    auto run = [&](SimdPath path) {
                        std::vector<uint8_t> screen(size_t(kWidth) * kHeight * size_t(bytes));
                        // A 32-bit row is 256 bytes, after which i * 37 repeats exactly in a byte.
                        // Adding i / 7 makes the rows differ, so that blending with the wrong
                        // row's background shows.
                        for (size_t i = 0; i < screen.size(); ++i)
                            screen[i] = uint8_t(i * 37 + i / 7);
                        BitmapInfo target = copied;
                        target.pixels = screen.data();
                        BitmapInfo from = up ? upward(source) : source;
                        BitmapInfo same = up ? upward(copied) : copied;
                        if (up)
                            target = upward(target);
                        EXPECT_TRUE(SoftwareBlitter::UsePath(path));
                        bool done = operation == 0 ? SoftwareBlitter::Blend(target, c.dest, from, c.src)
                            : operation == 1       ? SoftwareBlitter::Copy(target, c.dest, same, c.src, &key)
                            : operation == 2       ? SoftwareBlitter::Copy(target, c.dest, same, c.src, nullptr)
                                                   : SoftwareBlitter::Fill(target, c.dest, 0x00123456);
                        EXPECT_TRUE(done);
                        return screen;
                    };
                    // The two calls may run in either order, since each builds its own screen and
                    // sets its own path first.
                    EXPECT_EQ(run(GetParam()), run(SimdPath::Plain));
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, BlitRowsPath, ::testing::Values(SimdPath::SSE2, SimdPath::AVX2),
    [](const ::testing::TestParamInfo<SimdPath>& info) { return std::string(SimdPathName(info.param)); });
