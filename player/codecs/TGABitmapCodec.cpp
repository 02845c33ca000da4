/*
 * Reads a TGA picture from the codec's stream in two stages. ReadHeader parses and checks the
 * fixed header and keeps it once it has passed; Decode calls it, reads all the pixel data into a
 * temporary buffer and lets ConvertPixels write the target in the target's own format. Both take
 * the object's lock, and Decode still holds it while ReadHeader takes it again, so the lock has to
 * be re-entrant.
 */
#include "codecs/TGABitmapCodec.h"

#include "codecs/CodecBytes.h"
#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <string>

namespace KOLVO {

namespace {

constexpr uint32_t kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;

} // namespace

RefPointer<BitmapCodec::Header> TGABitmapCodec::ReadHeader()
{
    ObjectLock guard(*this);
    if (m_header)
        return m_header;
    if (!m_stream)
        return nullptr;
    uint8_t bytes[kHeaderSize];
    uint64_t size = m_stream->GetSize();
    // The size test also keeps the later subtraction of kHeaderSize from wrapping below zero.
    if (size < kHeaderSize || !m_stream->ReadAt(0, kHeaderSize, bytes))
        return nullptr;

    RefPointer<TGAHeader> header(new TGAHeader);
    header->idLength = bytes[0];
    header->colourMapType = bytes[1];
    header->imageType = bytes[2];
    header->firstEntry = ReadLE16(bytes + 3);
    header->colourMapLength = ReadLE16(bytes + 5);
    header->colourMapEntrySize = bytes[7];
    header->xOrigin = ReadLE16(bytes + 8);
    header->yOrigin = ReadLE16(bytes + 10);
    header->fileWidth = ReadLE16(bytes + 12);
    header->fileHeight = ReadLE16(bytes + 14);
    header->pixelDepth = bytes[16];
    header->descriptor = bytes[17];
    // The format has no mark: a header whose fields all lie in their ranges
    // is taken for one, and refused with the reason when it is not one this
    // reader takes.
    const uint8_t type = header->imageType;
    const uint8_t depth = header->pixelDepth;
    bool known = header->colourMapType <= 1 && ((type >= 1 && type <= 3) || (type >= 9 && type <= 11))
        && (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32);
    // Data that does not look like TGA at all gives null without a reason being recorded.
    if (!known)
        return nullptr;
    auto refuse = [&](const std::string& why) {
        Refuse(why);
        return RefPointer<Header>();
    };
    if (type == 1 || type == 9 || header->colourMapType != 0)
        return refuse("colour-mapped TGA pictures are not read");
    if (type == 3 || type == 11)
        return refuse("grey TGA pictures are not read");
    if (type == 10)
        return refuse("run-length encoded TGA pictures are not read");
    if (header->idLength != 0)
        return refuse("it has an identification field, which is not read");
    // Type, colour-map type and identification length have been settled above, so what this still
    // catches is a nonzero byte from 3 to 11.
    static constexpr uint8_t kExpected[12] = { 0, 0, kTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (uint32_t i = 0; i < sizeof kExpected; ++i)
        if (bytes[i] != kExpected[i])
            return refuse("its colour-map fields or its origin are not 0");
    // Depths 8, 15 and 16 are plausible enough to pass the first test and are turned away here.
    if (depth != 24 && depth != 32)
        return refuse(std::to_string(depth) + " bits per pixel are not read; only 24 and 32");
    const uint32_t width = header->fileWidth, height = header->fileHeight;
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension)
        return refuse("its size " + std::to_string(width) + " x " + std::to_string(height) + " is not from 1 to "
            + std::to_string(kMaxImageDimension) + " on each side");
    // The pixel data must be present before anyone sizes a bitmap for it.
    if (size - kHeaderSize < uint64_t(width) * height * (depth / 8))
        return refuse("its pixel data is too short for its rows");
    header->width = float(width);
    header->height = float(height);
    // Both formats have blue in the lowest byte, which matches the blue-first order of TGA pixels.
    header->format = header->pixelDepth == 24 ? kPixelFormatRGB888 : kPixelFormatARGB8888;
    // Stored only after every check, so a refused header is parsed again on the next call.
    m_header = header;
    return m_header;
}

bool TGABitmapCodec::Decode(BitmapInfo& target, const Colour* key)
{
    ObjectLock guard(*this);
    if (!target.pixels || target.width < 1 || target.height < 1)
        return false;
    RefPointer<TGAHeader> header(dynamic_cast<TGAHeader*>(ReadHeader().Get()));
    if (!header)
        return false;
    const uint32_t width = header->fileWidth, height = header->fileHeight;
    if (!TargetTakes(target, width, height))
        return false;
    // Rows are packed without padding: 3 pixels of 24 bits take 9 bytes.
    const uint32_t rowLength = width * (header->pixelDepth / 8);
    ByteBuffer data(uint64_t(rowLength) * height);
    if (!m_stream->ReadAt(kHeaderSize, data.size(), data.data()))
        return Refuse("its pixel data cannot be read");

    PixelLayout source, destination;
    if (!source.Describe(header->format, data.data(), int32_t(rowLength)))
        return false;
    // Must follow Describe, which would clear the key.
    source.SetKey(key);
    // Rows are taken as bottom row first whatever the descriptor says: the
    // titles' pictures were made for a reader that never looked at it.
    uint8_t* first = target.pixels + ptrdiff_t(target.pitch) * (ptrdiff_t(target.height) - 1);
    // The target starts at its last row and steps backwards. With height 4 and pitch 16, the first
    // file row goes to offset 48 and the next to 32.
    int32_t pitch = -target.pitch;
    if (!destination.Describe(target.format, first, pitch))
        return false;
    return ConvertPixels(source, destination, width, height);
}

} // namespace KOLVO
