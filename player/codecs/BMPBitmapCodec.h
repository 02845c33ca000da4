#pragma once

#include "codecs/BitmapCodec.h"

#include <cstdint>

namespace KOLVO {

// Reads Windows and OS/2 bitmaps (1, 4, 8, 16, 24 and 32 bits, run-length
// encoded 4 and 8 bits, bit fields) and writes uncompressed bitmaps. Made by
// the codec factory per image; holds its stream, palette and header.
class BMPBitmapCodec : public BitmapCodec {
public:
    // The fields of the file and information headers, little-endian in the
    // file. Held by the codec and by whoever asked for it.
    class BMPHeader : public Header {
    public:
        uint32_t fileSize { 0 };
        uint32_t dataOffset { 0 };
        uint32_t headerSize { 0 };
        int32_t fileWidth { 0 };
        int32_t fileHeight { 0 };
        uint16_t planes { 0 };
        uint16_t bitCount { 0 };
        uint32_t compression { 0 };
        uint32_t imageSize { 0 };
        int32_t xResolution { 0 };
        int32_t yResolution { 0 };
        uint32_t coloursUsed { 0 };
        uint32_t coloursImportant { 0 };
        uint32_t redMask { 0 };
        uint32_t greenMask { 0 };
        uint32_t blueMask { 0 };
        uint32_t alphaMask { 0 };
        uint32_t colourSpaceType { 0 };
        uint32_t endPoints[9] {};
        uint32_t gammaRed { 0 };
        uint32_t gammaGreen { 0 };
        uint32_t gammaBlue { 0 };
        uint32_t intent { 0 };
        uint32_t profileData { 0 };
        uint32_t profileSize { 0 };
        uint32_t reserved { 0 };
        // Bytes from one stored row to the next.
        uint32_t rowLength { 0 };
    };

    static constexpr uint32_t kCompressionNone = 0;
    static constexpr uint32_t kCompressionRLE8 = 1;
    static constexpr uint32_t kCompressionRLE4 = 2;
    static constexpr uint32_t kCompressionBitFields = 3;

    RefPointer<Header> ReadHeader() override;
    bool Decode(BitmapInfo& target, const Colour* key) override;
    bool Encode(const BitmapInfo& source) override;
};

// Expands run-length encoded 4- or 8-bit data into rows of index bytes or
// nibbles, the first stored row first. Pixels the data never sets stay 0;
// runs and literals that pass a row's end are cut there. False when a run or
// a literal lies below the last row, a delta leaves the image, or the data
// ends inside a code; the fault then tells which and where.
struct BMPRunLengthFault {
    enum class Kind { CutShort, BelowLastRow, DeltaPastRow };
    Kind kind { Kind::CutShort };
    // The stored row it happened in, from 0.
    uint32_t row { 0 };
};
bool ExpandBMPRunLengths(const uint8_t* data, size_t size, uint32_t bits, uint32_t width, uint32_t height,
    uint8_t* rows, size_t rowLength, BMPRunLengthFault* fault = nullptr);

} // namespace KOLVO
