#include "codecs/PCXBitmapCodec.h"

#include "codecs/CodecBytes.h"
#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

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
    // What a buffer filled with Slack has after its end.
    static constexpr size_t kSlack = 64;

    RunLengthReader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    // Writes count bytes Stride apart from out; with out null the bytes are
    // passed over. Literal bytes, the most of a photograph, take the short
    // inner loop; into consecutive bytes they are found eight at a time and
    // copied whole, and runs are filled whole. With Slack, the kSlack bytes
    // after the count's end may be written too (they hold what comes later):
    // runs and literals then go in words, without a call for each.
    template<int Stride, bool Slack = false>
    bool Expand(uint8_t* out, uint64_t count)
    {
        static_assert(!Slack || Stride == 1);
        while (count) {
            if (m_pending) {
                uint64_t n = m_pending < count ? m_pending : count;
                if (out) {
                    if constexpr (Slack) {
                        // A run is at most 63 bytes: eight words cover it.
                        const uint64_t word = m_value * 0x0101010101010101ull;
                        for (int i = 0; i < 8; ++i)
                            std::memcpy(out + 8 * i, &word, 8);
                    } else if constexpr (Stride == 1) {
                        std::memset(out, m_value, size_t(n));
                    } else {
                        for (uint64_t i = 0; i < n; ++i)
                            out[i * Stride] = m_value;
                    }
                    out += n * Stride;
                }
                m_pending -= uint32_t(n);
                count -= n;
                continue;
            }
            if constexpr (Stride == 1) {
                uint64_t literals = Literals(count);
                if (out) {
                    if (Slack && literals <= kSlack && m_at + kSlack <= m_size)
                        for (uint64_t i = 0; i < literals; i += 8)
                            std::memcpy(out + i, m_data + m_at + i, 8);
                    else
                        std::memcpy(out, m_data + m_at, size_t(literals));
                    out += literals;
                }
                m_at += size_t(literals);
                count -= literals;
            } else {
                for (; count && m_at < m_size && m_data[m_at] < 0xC0; --count, ++m_at)
                    if (out) {
                        *out = m_data[m_at];
                        out += Stride;
                    }
            }
            if (!count)
                break;
            if (m_at + 1 >= m_size)
                return false;
            m_pending = m_data[m_at] & 0x3F;
            m_value = m_data[m_at + 1];
            m_at += 2;
        }
        return true;
    }

private:
    // How many of the next bytes, at most count, are literals (below 0xC0:
    // not both top bits set).
    uint64_t Literals(uint64_t count) const
    {
        uint64_t n = 0;
        const uint64_t limit = std::min<uint64_t>(count, m_size - m_at);
        for (; n + 8 <= limit; n += 8) {
            uint64_t word;
            std::memcpy(&word, m_data + m_at + n, 8);
            uint64_t marks = word & (word << 1) & 0x8080808080808080ull;
            if (marks)
                return n + uint64_t(__builtin_ctzll(marks) / 8);
        }
        while (n < limit && m_data[m_at + n] < 0xC0)
            ++n;
        return n;
    }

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
    uint8_t bytes[kHeaderSize] = {};
    uint64_t size = m_stream->GetSize();
    uint32_t have = size < kHeaderSize ? uint32_t(size) : kHeaderSize;
    if (have < 2 || !m_stream->ReadAt(0, have, bytes))
        return nullptr;
    // The maker's mark and one of the versions ever written: a file of
    // this kind, refused below with the reason when it is not one this
    // reader takes.
    if (bytes[0] != 10 || (bytes[1] != 0 && (bytes[1] < 2 || bytes[1] > 5)))
        return nullptr;
    auto refuse = [&](const std::string& why) {
        Refuse(why);
        return RefPointer<Header>();
    };
    if (have < kHeaderSize)
        return refuse("the file ends inside its header");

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
    if (header->version != 5)
        return refuse("it is of version " + std::to_string(header->version) + "; only version 5 is read");
    if (header->encoding > 1)
        return refuse("its encoding " + std::to_string(header->encoding) + " is neither 0 nor 1");
    if (header->bitsPerPixel != 1 && header->bitsPerPixel != 8)
        return refuse(std::to_string(header->bitsPerPixel) + " bits per pixel are not read; only 1 and 8");

    int16_t width = int16_t(header->xMax - header->xMin + 1);
    int16_t height = int16_t(header->yMax - header->yMin + 1);
    if (width < 1 || height < 1 || uint32_t(width) > kMaxImageDimension || uint32_t(height) > kMaxImageDimension)
        return refuse("its size " + std::to_string(width) + " x " + std::to_string(height) + " is not from 1 to "
            + std::to_string(kMaxImageDimension) + " on each side");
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
            return refuse("it has no room for its 256-colour palette at the end");
        if (entries[0] != kPaletteMark)
            return refuse("its 256-colour palette at the end does not begin with the mark 12");
        palette.resize(256);
        for (int i = 0; i < 256; ++i) {
            const uint8_t* entry = entries + 1 + 3 * i;
            palette[i] = PaletteEntry { entry[0] / 255.0f, entry[1] / 255.0f, entry[2] / 255.0f, 1.0f };
        }
    } else if (header->planes == 3) {
        header->format = kPixelFormatRGB888;
        header->rowLength = 3 * line;
    } else {
        return refuse(std::to_string(header->planes) + " planes of 8 bits are not read; only 1 and 3");
    }

    // The pixel data must be present before anyone sizes a bitmap for it: raw
    // rows byte for byte, coded rows at most 63 bytes for every two.
    uint64_t output = uint64_t(header->rowLength) * uint64_t(height);
    uint64_t available = size - kHeaderSize - (header->format == kPixelFormatIndex8 ? kPaletteSize : 0);
    if (header->encoding == 0 ? available < output : 2 * output > 63 * available)
        return refuse("its pixel data is too short for its rows");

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
    // One plane of 1 or 8 bits, or three planes of 8 bits: a 1-bit picture
    // of 24 planes would be expanded as 24-bit rows of a 1-bit row's length.
    const uint32_t kind = uint32_t(header->planes) * header->bitsPerPixel;
    const bool known = header->planes == 1 || (header->planes == 3 && header->bitsPerPixel == 8);
    if (!known)
        return Refuse(std::to_string(header->planes) + " planes of " + std::to_string(header->bitsPerPixel)
            + " bits are not read");
    if (kind == 24 && header->encoding == 0)
        return Refuse("uncompressed 24-bit pictures are not read");

    // The 256-colour palette at the end is no pixel data, so a file cut
    // short does not decode its palette as pixels.
    uint64_t size = m_stream->GetSize();
    ByteBuffer data(size - kHeaderSize - (header->format == kPixelFormatIndex8 ? kPaletteSize : 0));
    if (!m_stream->ReadAt(kHeaderSize, data.size(), data.data()))
        return Refuse("its pixel data cannot be read");

    const uint32_t rowLength = header->rowLength;
    PixelLayout source, destination;
    if (!source.Describe(header->format, data.data(), int32_t(rowLength))
        || !destination.Describe(target.format, target.pixels, target.pitch))
        return false;
    source.SetPalette(m_palette);
    source.SetKey(key);
    if (header->encoding == 0) {
        if (data.size() < uint64_t(rowLength) * height)
            return Refuse("its pixel data is too short for its rows");
        if (!ConvertPixels(source, destination, width, height))
            return false;
        CopyPaletteTo(target);
        return true;
    }

    // Coded rows are expanded a strip at a time and converted into the
    // target at once, the error diffusion carried from strip to strip, so
    // the picture passes through memory once and the strip stays in the
    // cache.
    RunLengthReader reader(data.data(), data.size());
    if (kind == 24 && target.format == kPixelFormatXRGB8888) {
        // A row's three lines are expanded whole, then woven into the
        // target's pixels, the padding after the picture's width passed over
        // and the fourth byte 0 as the conversion leaves it.
        const uint32_t line = rowLength / 3;
        ByteBuffer lines(rowLength + RunLengthReader::kSlack);
        const uint8_t* red = lines.data();
        const uint8_t* green = red + line;
        const uint8_t* blue = green + line;
        for (uint32_t y = 0; y < height; ++y) {
            if (!reader.Expand<1, true>(lines.data(), rowLength))
                return Refuse("its run-length data ends in row " + std::to_string(y + 1));
            uint8_t* row = target.pixels + ptrdiff_t(target.pitch) * ptrdiff_t(y);
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t pixel = uint32_t(red[x]) << 16 | uint32_t(green[x]) << 8 | blue[x];
                std::memcpy(row + size_t(x) * 4, &pixel, 4);
            }
        }
        CopyPaletteTo(target);
        return true;
    }
    constexpr uint32_t kStripRows = 16;
    ByteBuffer strip(uint64_t(rowLength) * std::min(height, kStripRows) + RunLengthReader::kSlack);
    source.data = strip.data();
    DiffusionState state;
    for (uint32_t first = 0; first < height; first += kStripRows) {
        const uint32_t rows = std::min(kStripRows, height - first);
        for (uint32_t y = 0; y < rows; ++y) {
            uint8_t* row = strip.data() + uint64_t(y) * rowLength;
            bool filled = true;
            if (kind == 24) {
                // A row holds a red, a green and a blue line; every byte goes
                // to its channel of a blue-green-red pixel.
                for (int plane = 0; plane < 3 && filled; ++plane)
                    filled = reader.Expand<3>(row + (2 - plane), rowLength / 3);
            } else {
                filled = reader.Expand<1, true>(row, rowLength);
            }
            if (!filled)
                return Refuse("its run-length data ends in row " + std::to_string(first + y + 1));
        }
        PixelLayout into = destination;
        into.data = destination.data + ptrdiff_t(destination.pitch) * ptrdiff_t(first);
        if (!ConvertPixels(source, into, width, rows, &state))
            return false;
    }
    CopyPaletteTo(target);
    return true;
}

} // namespace KOLVO
