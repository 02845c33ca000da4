#pragma once

#include "codecs/BitmapCodec.h"
#include "codecs/BitmapInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO::Testing {

using Bytes = std::vector<uint8_t>;

// A file of tests/codecs/fixtures.
Bytes Fixture(const std::string& name);

// The codec the standard codec factory picks for the bytes, or null.
RefPointer<BitmapCodec> CodecFor(const Bytes& bytes);

// A decode target of its own: pixels, size, pitch and format.
struct Target {
    Target(uint32_t width, uint32_t height, uint32_t format);

    uint32_t Pixel(uint32_t x, uint32_t y) const;
    // The pixels of an ARGB 8888 target as RGBA bytes, top row first.
    Bytes Rgba() const;

    BitmapInfo info;
    std::vector<uint8_t> buffer;
};

// Reads the header and decodes into a target of the image's size; an empty
// result when either step fails.
struct Decoded {
    bool ok { false };
    // Why the codec that took the file for its own kind refused it.
    std::string refusal;
    uint32_t width { 0 };
    uint32_t height { 0 };
    std::vector<Target> target;
    const Target& operator*() const { return target.front(); }
    const Target* operator->() const { return &target.front(); }
};
Decoded Decode(const Bytes& bytes, uint32_t format, const Colour* key = nullptr);

// The largest difference of any channel, or 256 when the sizes differ.
int LargestDifference(const Bytes& a, const Bytes& b);

void PutLE16(Bytes& bytes, size_t at, uint32_t value);
void PutLE32(Bytes& bytes, size_t at, uint32_t value);

} // namespace KOLVO::Testing
