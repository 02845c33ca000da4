#pragma once

#include "codecs/BitmapCodec.h"

#include <cstdint>

namespace KOLVO {

// Reads uncompressed 24- and 32-bit true-colour TGA images without an
// identification field or colour map. Made by the codec factory per image;
// holds its stream and header.
class TGABitmapCodec : public BitmapCodec {
public:
    // The 18-byte file header. Held by the codec and by whoever asked.
    class TGAHeader : public Header {
    public:
        uint8_t idLength { 0 };
        uint8_t colourMapType { 0 };
        uint8_t imageType { 0 };
        uint16_t firstEntry { 0 };
        uint16_t colourMapLength { 0 };
        uint8_t colourMapEntrySize { 0 };
        uint16_t xOrigin { 0 };
        uint16_t yOrigin { 0 };
        uint16_t fileWidth { 0 };
        uint16_t fileHeight { 0 };
        uint8_t pixelDepth { 0 };
        // Kept, never read: rows are always taken as bottom row first.
        uint8_t descriptor { 0 };
    };

    RefPointer<Header> ReadHeader() override;
    bool Decode(BitmapInfo& target, const Colour* key) override;
};

} // namespace KOLVO
