#pragma once

#include "codecs/BitmapCodec.h"
#include "core/Containers.h"

#include <cstdint>

namespace KOLVO {

// Reads baseline and progressive JPEG images, grey or colour, through the
// JPEG library, from a copy of the whole file in memory. Made by the codec
// factory per image; holds its stream, the file's bytes, palette and header.
class JPEGBitmapCodec : public BitmapCodec {
public:
    // No fields beyond the common ones.
    class JPEGHeader : public Header { };

    bool Attach(BitmapStream* stream) override;
    RefPointer<Header> ReadHeader() override;
    // The key is not applied: JPEG images always load opaque.
    bool Decode(BitmapInfo& target, const Colour* key) override;

private:
    BasicArray<uint8_t> m_bytes;
};

} // namespace KOLVO
