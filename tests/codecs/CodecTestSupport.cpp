/*
 * Shared helpers that load fixtures, decode bytes into a bitmap and compare the outcome for the
 * codec tests. Decode wraps the bytes in a memory stream, lets the factory pick a codec, reads the
 * header for the size, allocates a target of that size and decodes into it. A Target owns its
 * pixel buffer and describes it through info, which is what the codecs write through.
 */
#include "CodecTestSupport.h"

#include "codecs/BitmapCodecFactory.h"
#include "codecs/MemoryBitmapStream.h"
#include "codecs/PixelFormat.h"
#include "support/TestSupport.h"

#include <cstdlib>

namespace KOLVO::Testing {

Bytes Fixture(const std::string& name)
{
    return ReadFile(SourcePath("tests/codecs/fixtures/" + name));
}

// Null when no codec accepts the bytes.
RefPointer<BitmapCodec> CodecFor(const Bytes& bytes)
{
    RefPointer<StandardBitmapCodecFactory> factory(new StandardBitmapCodecFactory);
    BitmapCodec::LoadArgs args;
    args.stream = new MemoryBitmapStream(bytes.data(), bytes.size());
    return factory->CreateAs<BitmapCodec>(&args);
}

Target::Target(uint32_t width, uint32_t height, uint32_t format)
{
    // The row's bits are rounded up to bytes and then to a multiple of 16: 13 pixels of 24 bits
    // take 39 bytes, so the pitch is 48.
    uint32_t pitch = ((width * BitsPerPixel(format) + 7) / 8 + 15) & ~15u;
    // Zeroed, so pixels a codec leaves alone read as 0 and whole buffers can be compared, padding
    // included.
    buffer.assign(size_t(pitch) * height, 0);
    info.pixels = buffer.data();
    info.width = float(width);
    info.height = float(height);
    info.pitch = int32_t(pitch);
    info.format = format;
}

uint32_t Target::Pixel(uint32_t x, uint32_t y) const
{
    const uint8_t* row = buffer.data() + size_t(y) * info.pitch;
    // Pixels are read with the lowest byte first. Formats of fewer than 8 bits fall through to 0,
    // so tests decode those to a wider format first.
    switch (BitsPerPixel(info.format)) {
    case 8:
        return row[x];
    case 16:
        return row[2 * x] | row[2 * x + 1] << 8;
    case 24:
        return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    case 32:
        // The top byte is widened to unsigned first, as shifting it as an int could reach the sign
        // bit.
        return row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 | uint32_t(row[4 * x + 3]) << 24;
    }
    return 0;
}

Bytes Target::Rgba() const
{
    Bytes out;
    for (uint32_t y = 0; y < uint32_t(info.height); ++y) {
        for (uint32_t x = 0; x < uint32_t(info.width); ++x) {
            uint32_t p = Pixel(x, y);
            // Takes the pixel as ARGB and puts alpha last, so 0x80112233 becomes 11 22 33 80.
            out.insert(out.end(), { uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24) });
        }
    }
    return out;
}

Decoded Decode(const Bytes& bytes, uint32_t format, const Colour* key)
{
    Decoded result;
    RefPointer<StandardBitmapCodecFactory> factory(new StandardBitmapCodecFactory);
    BitmapCodec::LoadArgs args;
    args.stream = new MemoryBitmapStream(bytes.data(), bytes.size());
    RefPointer<BitmapCodec> codec = factory->CreateAs<BitmapCodec>(&args);
    if (!codec) {
        // With no codec to ask, the reason comes from the arguments; after a failed decode it
        // comes from the codec.
        result.refusal = args.refusal.ToUtf8();
        return result;
    }
    RefPointer<BitmapCodec::Header> header = codec->ReadHeader();
    if (!header)
        return result;
    result.width = uint32_t(header->width);
    result.height = uint32_t(header->height);
    result.target.emplace_back(result.width, result.height, format);
    result.ok = codec->Decode(result.target.front().info, key);
    if (!result.ok)
        result.refusal = codec->Refusal().ToUtf8();
    return result;
}

int LargestDifference(const Bytes& a, const Bytes& b)
{
    // 256 is more than two bytes can differ by, so a size mismatch exceeds any tolerance up to
    // 255.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// Overwrites two existing bytes, low one first; the caller makes sure that both lie inside.
void PutLE16(Bytes& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

void PutLE32(Bytes& bytes, size_t at, uint32_t value)
{
    PutLE16(bytes, at, value & 0xFFFF);
    PutLE16(bytes, at + 2, value >> 16);
}

} // namespace KOLVO::Testing
