#include "codecs/TGABitmapCodec.h"

#include "codecs/CodecBytes.h"
#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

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
    static constexpr uint8_t kExpected[12] = { 0, 0, kTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (uint32_t i = 0; i < sizeof kExpected; ++i)
        if (bytes[i] != kExpected[i])
            return nullptr;
    if (header->pixelDepth != 24 && header->pixelDepth != 32)
        return nullptr;
    const uint32_t width = header->fileWidth, height = header->fileHeight;
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension)
        return nullptr;
    // The pixel data must be present before anyone sizes a bitmap for it.
    if (size - kHeaderSize < uint64_t(width) * height * (header->pixelDepth / 8))
        return nullptr;
    header->width = float(width);
    header->height = float(height);
    header->format = header->pixelDepth == 24 ? kPixelFormatRGB888 : kPixelFormatARGB8888;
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
    const uint32_t rowLength = width * (header->pixelDepth / 8);
    ByteBuffer data(uint64_t(rowLength) * height);
    if (!m_stream->ReadAt(kHeaderSize, data.size(), data.data()))
        return false;

    PixelLayout source, destination;
    if (!source.Describe(header->format, data.data(), int32_t(rowLength)))
        return false;
    source.SetKey(key);
    // Rows are taken as bottom row first whatever the descriptor says: the
    // titles' pictures were made for a reader that never looked at it.
    uint8_t* first = target.pixels + ptrdiff_t(target.pitch) * (ptrdiff_t(target.height) - 1);
    int32_t pitch = -target.pitch;
    if (!destination.Describe(target.format, first, pitch))
        return false;
    return ConvertPixels(source, destination, width, height);
}

} // namespace KOLVO
