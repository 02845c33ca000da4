#include "codecs/PCXBitmapCodec.h"

#include "codecs/CodecBytes.h"
#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <cstring>

namespace KOLVO {

namespace {

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kPaletteSize = 769;
constexpr uint8_t kPaletteMark = 12;

// Reads run-length coded bytes until the output is full; runs may cross row
// and plane ends, and a run that reaches past the output is cut. False when
// the input ends first.
class RunLengthReader {
public:
    RunLengthReader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    // Fills count bytes, calling emit(byte, n) for each stretch of n equal
    // bytes no longer than what is still wanted.
    template<class Emit>
    bool Fill(uint64_t count, Emit&& emit)
    {
        while (count) {
            if (m_pending) {
                uint64_t n = m_pending < count ? m_pending : count;
                emit(m_value, n);
                m_pending -= uint32_t(n);
                count -= n;
                continue;
            }
            if (m_at >= m_size)
                return false;
            uint8_t c = m_data[m_at++];
            if (c < 0xC0) {
                m_value = c;
                m_pending = 1;
                continue;
            }
            if (m_at >= m_size)
                return false;
            m_value = m_data[m_at++];
            m_pending = c & 0x3F;
        }
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at { 0 };
    uint8_t m_value { 0 };
    uint32_t m_pending { 0 };
};

} // namespace

RefPointer<BitmapCodec::Header> PCXBitmapCodec::ReadHeader()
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

    RefPointer<PCXHeader> header(new PCXHeader);
    header->manufacturer = bytes[0];
    header->version = bytes[1];
    header->encoding = bytes[2];
    header->bitsPerPixel = bytes[3];
    header->xMin = int16_t(ReadLE16(bytes + 4));
    header->yMin = int16_t(ReadLE16(bytes + 6));
    header->xMax = int16_t(ReadLE16(bytes + 8));
    header->yMax = int16_t(ReadLE16(bytes + 10));
    header->horizontalResolution = ReadLE16(bytes + 12);
    header->verticalResolution = ReadLE16(bytes + 14);
    std::memcpy(header->colourMap, bytes + 16, sizeof header->colourMap);
    header->reserved = bytes[64];
    header->planes = bytes[65];
    header->bytesPerLine = ReadLE16(bytes + 66);
    header->paletteInfo = ReadLE16(bytes + 68);
    header->horizontalScreenSize = ReadLE16(bytes + 70);
    header->verticalScreenSize = ReadLE16(bytes + 72);
    if (header->manufacturer != 10 || header->version != 5 || header->encoding > 1)
        return nullptr;
    if (header->bitsPerPixel != 1 && header->bitsPerPixel != 8)
        return nullptr;

    int16_t width = int16_t(header->xMax - header->xMin + 1);
    int16_t height = int16_t(header->yMax - header->yMin + 1);
    if (width < 1 || height < 1 || uint32_t(width) > kMaxImageDimension || uint32_t(height) > kMaxImageDimension)
        return nullptr;
    header->width = width;
    header->height = height;

    // A line is the even width for 8 bits and whole bytes for 1 bit; the
    // header's count is taken only where it differs by the one padding byte
    // that encoders disagree on: none after an odd width, or one after an odd
    // count of 1-bit bytes.
    const uint32_t given = header->bytesPerLine;
    uint32_t line = uint32_t(width) + (uint32_t(width) & 1);
    if ((width & 1) && given == uint32_t(width))
        line = given;
    BasicArray<PaletteEntry> palette;
    if (header->bitsPerPixel == 1) {
        header->format = kPixelFormatIndex1;
        uint32_t bytes = (uint32_t(width) + 7) / 8;
        header->rowLength = (bytes & 1) && given == bytes + 1 ? given : bytes;
        palette = { PaletteEntry { 0, 0, 0, 1 }, PaletteEntry { 1, 1, 1, 1 } };
    } else if (header->planes == 1) {
        header->format = kPixelFormatIndex8;
        header->rowLength = line;
        uint8_t entries[kPaletteSize];
        if (size < kHeaderSize + kPaletteSize || !m_stream->ReadAt(size - kPaletteSize, kPaletteSize, entries))
            return nullptr;
        if (entries[0] != kPaletteMark)
            return nullptr;
        palette.resize(256);
        for (int i = 0; i < 256; ++i) {
            const uint8_t* entry = entries + 1 + 3 * i;
            palette[i] = PaletteEntry { entry[0] / 255.0f, entry[1] / 255.0f, entry[2] / 255.0f, 1.0f };
        }
    } else if (header->planes == 3) {
        header->format = kPixelFormatRGB888;
        header->rowLength = 3 * line;
    } else {
        return nullptr;
    }

    // The pixel data must be present before anyone sizes a bitmap for it: raw
    // rows byte for byte, coded rows at most 63 bytes for every two.
    uint64_t output = uint64_t(header->rowLength) * uint64_t(height);
    uint64_t available = size - kHeaderSize - (header->format == kPixelFormatIndex8 ? kPaletteSize : 0);
    if (header->encoding == 0 ? available < output : 2 * output > 63 * available)
        return nullptr;

    m_palette = palette;
    m_header = header;
    return m_header;
}

bool PCXBitmapCodec::Decode(BitmapInfo& target, const Colour* key)
{
    ObjectLock guard(*this);
    if (!target.pixels || target.width < 1 || target.height < 1)
        return false;
    RefPointer<PCXHeader> header(dynamic_cast<PCXHeader*>(ReadHeader().Get()));
    if (!header)
        return false;
    const uint32_t width = uint32_t(header->width), height = uint32_t(header->height);
    if (!TargetTakes(target, width, height))
        return false;
    const uint32_t kind = uint32_t(header->planes) * header->bitsPerPixel;
    if (kind != 1 && kind != 8 && kind != 24)
        return false;
    if (kind == 24 && header->encoding == 0)
        return false;

    // The 256-colour palette at the end is no pixel data, so a file cut
    // short does not decode its palette as pixels.
    uint64_t size = m_stream->GetSize();
    ByteBuffer data(size - kHeaderSize - (header->format == kPixelFormatIndex8 ? kPaletteSize : 0));
    if (!m_stream->ReadAt(kHeaderSize, data.size(), data.data()))
        return false;

    const uint32_t rowLength = header->rowLength;
    PixelLayout destination;
    if (!destination.Describe(target.format, target.pixels, target.pitch))
        return false;
    auto convert = [&](uint8_t* rows, uint32_t first, uint32_t count, DiffusionState* state) {
        PixelLayout source, into = destination;
        if (!source.Describe(header->format, rows, int32_t(rowLength)))
            return false;
        source.SetPalette(m_palette);
        source.SetKey(key);
        into.data = destination.data + ptrdiff_t(destination.pitch) * ptrdiff_t(first);
        return ConvertPixels(source, into, width, count, state);
    };
    if (header->encoding == 0) {
        if (data.size() < uint64_t(rowLength) * height || !convert(data.data(), 0, height, nullptr))
            return false;
        CopyPaletteTo(target);
        return true;
    }

    // Coded rows are expanded one at a time and converted into the target at
    // once, the error diffusion carried from row to row, so the picture
    // passes through memory once and the row stays in the cache.
    ByteBuffer row(rowLength);
    DiffusionState state;
    RunLengthReader reader(data.data(), data.size());
    for (uint32_t y = 0; y < height; ++y) {
        bool filled = true;
        if (kind == 24) {
            // A row holds a red, a green and a blue line; every byte goes to
            // its channel of a blue-green-red pixel.
            const uint32_t line = rowLength / 3;
            for (int plane = 0; plane < 3 && filled; ++plane) {
                uint8_t* out = row.data() + (2 - plane);
                filled = reader.Fill(line, [&](uint8_t value, uint64_t n) {
                    for (uint64_t i = 0; i < n; ++i, out += 3)
                        *out = value;
                });
            }
        } else {
            uint8_t* out = row.data();
            filled = reader.Fill(rowLength, [&](uint8_t value, uint64_t n) {
                std::memset(out, value, n);
                out += n;
            });
        }
        if (!filled || !convert(row.data(), y, 1, &state))
            return false;
    }
    CopyPaletteTo(target);
    return true;
}

} // namespace KOLVO
