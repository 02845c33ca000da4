#pragma once

#include "codecs/BitmapCodec.h"

#include <cstdint>

namespace KOLVO {

// Reads version-5 PCX pictures: two-colour, 256-colour and three-plane 24-bit,
// raw or run-length encoded. Made by the codec factory per image; holds its
// stream, palette and header.
class PCXBitmapCodec : public BitmapCodec {
public:
    // The 128-byte file header. Held by the codec and by whoever asked.
    class PCXHeader : public Header {
    public:
        uint8_t manufacturer { 0 };
        uint8_t version { 0 };
        uint8_t encoding { 0 };
        uint8_t bitsPerPixel { 0 };
        int16_t xMin { 0 };
        int16_t yMin { 0 };
        int16_t xMax { 0 };
        int16_t yMax { 0 };
        uint16_t horizontalResolution { 0 };
        uint16_t verticalResolution { 0 };
        uint8_t colourMap[48] {};
        uint8_t reserved { 0 };
        uint8_t planes { 0 };
        uint16_t bytesPerLine { 0 };
        uint16_t paletteInfo { 0 };
        uint16_t horizontalScreenSize { 0 };
        uint16_t verticalScreenSize { 0 };
        // Bytes of one decoded row.
        uint32_t rowLength { 0 };
    };

    RefPointer<Header> ReadHeader() override;
    bool Decode(BitmapInfo& target, const Colour* key) override;
};

} // namespace KOLVO
