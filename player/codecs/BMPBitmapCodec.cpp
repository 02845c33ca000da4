/*
 * Reads BMP streams into a target's pixel format and writes pixels back as uncompressed BMP files.
 * The header is checked against the stream's size first and kept with the palette; decoding then
 * reads the pixel data, expands run lengths into plain index rows where needed and hands two pixel
 * layouts to the shared converter. A stream must be attached before either direction works. A file
 * with the BMP signature whose header fails a check leaves a reason behind. Rows stored from the
 * bottom up are handled by a negative pitch on the destination side.
 */
#include "codecs/BMPBitmapCodec.h"

#include "codecs/CodecBytes.h"
#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace KOLVO {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kLongestHeader = 138;
// 72 dots per inch in dots per metre.
constexpr int32_t kResolution = 2795;

// Judges bit count and compression together; 0 means the pair is not read, and ReadHeader then
// refuses. Run lengths count only with their own depth, so RLE4 with 8 bits gives 0. The masks
// matter for bit fields alone: plain 16-bit pixels are RGB555 and plain 32-bit ones ARGB8888
// whatever masks the header holds.
uint32_t FormatOf(const BMPBitmapCodec::BMPHeader& header)
{
    ChannelMasks masks { header.redMask, header.greenMask, header.blueMask, header.alphaMask };
    switch (header.bitCount) {
    case 1:
        return header.compression == BMPBitmapCodec::kCompressionNone ? kPixelFormatIndex1 : 0;
    case 4:
        return header.compression == BMPBitmapCodec::kCompressionNone
                || header.compression == BMPBitmapCodec::kCompressionRLE4
            ? kPixelFormatIndex4
            : 0;
    case 8:
        return header.compression == BMPBitmapCodec::kCompressionNone
                || header.compression == BMPBitmapCodec::kCompressionRLE8
            ? kPixelFormatIndex8
            : 0;
    case 16:
        if (header.compression == BMPBitmapCodec::kCompressionNone)
            return kPixelFormatRGB555;
        return header.compression == BMPBitmapCodec::kCompressionBitFields ? PixelFormatFromMasks(16, masks) : 0;
    case 24:
        return header.compression == BMPBitmapCodec::kCompressionNone ? kPixelFormatRGB888 : 0;
    case 32:
        if (header.compression == BMPBitmapCodec::kCompressionNone)
            return kPixelFormatARGB8888;
        return header.compression == BMPBitmapCodec::kCompressionBitFields ? PixelFormatFromMasks(32, masks) : 0;
    }
    return 0;
}

bool IsRunLength(const BMPBitmapCodec::BMPHeader& header)
{
    return header.compression == BMPBitmapCodec::kCompressionRLE4
        || header.compression == BMPBitmapCodec::kCompressionRLE8;
}

// With 4 bits two pixels share a byte and the even one has the high half, so the other half must
// be kept: x = 5 changes only the low half of byte 2.
inline void SetPixel(uint8_t* row, uint32_t bits, uint32_t x, uint8_t value)
{
    if (bits == 8) {
        row[x] = value;
        return;
    }
    if (x & 1)
        row[x >> 1] = uint8_t((row[x >> 1] & 0xF0) | (value & 0x0F));
    else
        row[x >> 1] = uint8_t((row[x >> 1] & 0x0F) | (value << 4));
}

// Rows are told as the picture shows them, from 1 at the top.
std::string Describe(const BMPRunLengthFault& fault, bool bottomUp, uint32_t height)
{
    // Line ends and deltas can leave the row at or past the height. Testing that first keeps the
    // subtraction below from giving row 0 or wrapping round.
    if (fault.kind == BMPRunLengthFault::Kind::BelowLastRow || fault.row >= height)
        return "its run-length data goes on past its last row";
    std::string row = "row " + std::to_string(bottomUp ? height - fault.row : fault.row + 1);
    if (fault.kind == BMPRunLengthFault::Kind::DeltaPastRow)
        return "its run-length data moves past the end of " + row;
    return "its run-length data ends inside a code in " + row;
}

} // namespace

// Walks two-byte codes: a count above 0 repeats the value, a count of 0 makes the value a command
// or a literal's length. x never passes width, as each advance adds at most width - x, so that
// subtraction cannot wrap. y has no such bound and is checked before each write. The caller
// provides height * rowLength bytes, already zeroed, since nothing is cleared here.
bool ExpandBMPRunLengths(const uint8_t* data, size_t size, uint32_t bits, uint32_t width, uint32_t height,
    uint8_t* rows, size_t rowLength, BMPRunLengthFault* fault)
{
    size_t at = 0;
    uint32_t x = 0, y = 0;
    auto fail = [&](BMPRunLengthFault::Kind kind) {
        if (fault)
            *fault = { kind, y };
        return false;
    };
    while (at < size) {
        if (size - at < 2)
            return fail(BMPRunLengthFault::Kind::CutShort);
        uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            if (y >= height)
                return fail(BMPRunLengthFault::Kind::BelowLastRow);
            // Encoders code a row's padding into its last run; what passes
            // the row's end is dropped.
            uint32_t kept = std::min<uint32_t>(count, width - x);
            uint8_t* row = rows + y * rowLength;
            if (bits == 8) {
                std::memset(row + x, value, kept);
            } else {
                // The halves alternate along the run, high one first whatever x is: count 5 with
                // value 0x12 gives 1, 2, 1, 2, 1.
                uint8_t pair[2] = { uint8_t(value >> 4), uint8_t(value & 0x0F) };
                for (uint32_t i = 0; i < kept; ++i)
                    SetPixel(row, 4, x + i, pair[i & 1]);
            }
            x += kept;
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            ++y;
            break;
        case 1:
            return true;
        case 2: {
            if (size - at < 2)
                return fail(BMPRunLengthFault::Kind::CutShort);
            uint32_t dx = data[at], dy = data[at + 1];
            at += 2;
            if (dx > width - x)
                return fail(BMPRunLengthFault::Kind::DeltaPastRow);
            x += dx;
            // dy is not checked here; going below the last row fails only when a later run or
            // literal draws there.
            y += dy;
            break;
        }
        default: {
            // Values from 3 up announce that many literal pixels, filled up to an even number of
            // bytes: 5 pixels of 4 bits take 3 bytes and one of padding.
            uint32_t literal = value;
            size_t bytes = bits == 8 ? literal : (literal + 1) / 2;
            size_t padded = (bytes + 1) & ~size_t(1);
            if (size - at < bytes)
                return fail(BMPRunLengthFault::Kind::CutShort);
            if (y >= height)
                return fail(BMPRunLengthFault::Kind::BelowLastRow);
            uint32_t kept = std::min(literal, width - x);
            uint8_t* row = rows + y * rowLength;
            if (bits == 8) {
                std::memcpy(row + x, data + at, kept);
            } else {
                for (uint32_t i = 0; i < kept; ++i)
                    SetPixel(row, 4, x + i, (i & 1) ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4);
            }
            x += kept;
            // The whole literal is skipped even where its pixels were cut, so the next code is
            // read from its start. The limit accepts data that ends without the padding byte.
            at += padded < size - at ? padded : size - at;
            break;
        }
        }
    }
    // Data that ends between codes without the end mark keeps what it set.
    return true;
}

// Answers from the kept header once there is one. m_header is set as the last step, so a failed
// call leaves it empty and the next call reads the stream again. A stream without the BM signature
// gets no reason noted, which lets PictureRefusal tell a foreign file from a faulty BMP.
RefPointer<BitmapCodec::Header> BMPBitmapCodec::ReadHeader()
{
    ObjectLock guard(*this);
    if (m_header)
        return m_header;
    if (!m_stream)
        return nullptr;
    uint64_t size = m_stream->GetSize();
    uint8_t bytes[kLongestHeader] = {};
    // A file may be shorter than the longest header, so only what exists is read. The size checks
    // below keep the zeros after it from being taken for fields.
    uint32_t have = size < kLongestHeader ? uint32_t(size) : kLongestHeader;
    if (have < 2 || !m_stream->ReadAt(0, have, bytes))
        return nullptr;
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return nullptr;
    auto refuse = [&](const std::string& why) {
        Refuse(why);
        return RefPointer<Header>();
    };
    // The shortest accepted header ends after 26 bytes, 14 for the file and 12 for the information
    // header.
    if (size <= 25)
        return refuse("the file ends inside its header");

    RefPointer<BMPHeader> header(new BMPHeader);
    header->fileSize = ReadLE32(bytes + 2);
    header->dataOffset = ReadLE32(bytes + 10);
    header->headerSize = ReadLE32(bytes + 14);
    // An exact match also limits the size to 32 bits, so narrowing rowLength further down loses
    // nothing.
    if (header->fileSize != size)
        return refuse("its header gives a file size of " + std::to_string(header->fileSize)
            + " bytes, but the file has " + std::to_string(size));

    const uint32_t headerSize = header->headerSize;
    uint32_t paletteOffset, paletteEntrySize, paletteCount = 0;
    // This kind has no colour count, so its palette is taken as full: 8 bits mean 256 entries of 3
    // bytes, 768 bytes from byte 26.
    if (headerSize == 12) {
        header->fileWidth = ReadLE16(bytes + 18);
        header->fileHeight = ReadLE16(bytes + 20);
        header->planes = ReadLE16(bytes + 22);
        header->bitCount = ReadLE16(bytes + 24);
        header->compression = kCompressionNone;
        paletteOffset = 26;
        paletteEntrySize = 3;
        if (header->bitCount <= 8)
            paletteCount = 1u << header->bitCount;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        if (kFileHeaderSize + headerSize > have)
            return refuse("the file ends inside its header");
        const uint8_t* info = bytes + kFileHeaderSize;
        header->fileWidth = int32_t(ReadLE32(info + 4));
        header->fileHeight = int32_t(ReadLE32(info + 8));
        header->planes = ReadLE16(info + 12);
        header->bitCount = ReadLE16(info + 14);
        header->compression = ReadLE32(info + 16);
        header->imageSize = ReadLE32(info + 20);
        header->xResolution = int32_t(ReadLE32(info + 24));
        header->yResolution = int32_t(ReadLE32(info + 28));
        header->coloursUsed = ReadLE32(info + 32);
        header->coloursImportant = ReadLE32(info + 36);
        // Each longer kind only appends fields, so tests by size suffice; a field the kind lacks
        // stays 0, such as the alpha mask of a 52-byte header.
        if (headerSize > 40) {
            header->redMask = ReadLE32(info + 40);
            header->greenMask = ReadLE32(info + 44);
            header->blueMask = ReadLE32(info + 48);
        }
        if (headerSize > 52)
            header->alphaMask = ReadLE32(info + 52);
        if (headerSize > 56) {
            header->colourSpaceType = ReadLE32(info + 56);
            for (int i = 0; i < 9; ++i)
                header->endPoints[i] = ReadLE32(info + 60 + 4 * i);
            header->gammaRed = ReadLE32(info + 96);
            header->gammaGreen = ReadLE32(info + 100);
            header->gammaBlue = ReadLE32(info + 104);
        }
        if (headerSize > 108) {
            header->intent = ReadLE32(info + 108);
            header->profileData = ReadLE32(info + 112);
            header->profileSize = ReadLE32(info + 116);
            header->reserved = ReadLE32(info + 120);
        }
        paletteOffset = kFileHeaderSize + headerSize;
        paletteEntrySize = 4;
        if (header->bitCount <= 8) {
            // Only the first 2^bits entries of a longer palette can be used.
            uint32_t most = 1u << header->bitCount;
            paletteCount = header->coloursUsed ? std::min(header->coloursUsed, most) : most;
        }
    } else {
        return refuse("its information header of " + std::to_string(headerSize) + " bytes is of no known kind");
    }

    if (header->planes != 1)
        return refuse("it has " + std::to_string(header->planes) + " planes instead of 1");
    // The sign of the height tells the row order, which Decode looks at again; only the magnitude
    // counts here. Widening before negating keeps the smallest 32-bit value from overflowing.
    int64_t width = header->fileWidth < 0 ? -int64_t(header->fileWidth) : header->fileWidth;
    int64_t height = header->fileHeight < 0 ? -int64_t(header->fileHeight) : header->fileHeight;
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension)
        return refuse("its size " + std::to_string(width) + " x " + std::to_string(height) + " is not from 1 to "
            + std::to_string(kMaxImageDimension) + " on each side");
    header->format = FormatOf(*header);
    if (header->format == 0 && header->compression == kCompressionBitFields
        && (header->bitCount == 16 || header->bitCount == 32))
        return refuse("its bit fields name no pixel format this reader knows");
    if (header->format == 0)
        return refuse(std::to_string(header->bitCount) + " bits per pixel with compression "
            + std::to_string(header->compression) + " are not read");
    header->width = float(width);
    header->height = float(height);

    // The pixel data must be present before anyone sizes a bitmap for it.
    if (header->dataOffset >= size)
        return refuse("its pixel data would begin at byte " + std::to_string(header->dataOffset) + ", past its end");
    uint64_t available = size - header->dataOffset;
    if (!IsRunLength(*header)) {
        // Rows lie as far apart as the data after the offset allows, however
        // they were padded; too little for a row's pixels is refused.
        uint64_t unpadded = (uint64_t(width) * header->bitCount + 7) / 8;
        // For 3 x 2 pixels of 24 bits, 24 bytes of data give rows of 12 bytes, 9 of them pixels.
        uint64_t rowLength = available / uint64_t(height);
        if (rowLength < unpadded)
            return refuse("its pixel data holds " + std::to_string(available) + " bytes, less than "
                + std::to_string(height) + " rows of " + std::to_string(unpadded));
        header->rowLength = uint32_t(rowLength);
    } else {
        // This is the row distance in the buffer Decode expands into, without padding: 5 pixels of
        // 4 bits take 3 bytes.
        header->rowLength = header->bitCount == 8 ? uint32_t(width) : uint32_t((width + 1) / 2);
    }

    if (paletteCount) {
        if (paletteOffset + uint64_t(paletteCount) * paletteEntrySize > size)
            return refuse("its palette of " + std::to_string(paletteCount) + " colours runs past the end of the file");
        BasicArray<uint8_t> entries(size_t(paletteCount) * paletteEntrySize);
        if (!m_stream->ReadAt(paletteOffset, entries.size(), entries.data()))
            return refuse("its palette cannot be read");
        m_palette.resize(paletteCount);
        for (uint32_t i = 0; i < paletteCount; ++i) {
            // Colours are stored blue first. The fourth byte of a 4-byte entry is ignored and the
            // colour made opaque.
            const uint8_t* entry = entries.data() + size_t(i) * paletteEntrySize;
            m_palette[i] = PaletteEntry { entry[2] / 255.0f, entry[1] / 255.0f, entry[0] / 255.0f, 1.0f };
        }
    }
    m_header = header;
    return m_header;
}

// Calls ReadHeader while holding the lock that ReadHeader takes too, so the lock must allow
// nesting. Faults in the pixel data are noted through Refuse; an unsuitable target just gives
// false.
bool BMPBitmapCodec::Decode(BitmapInfo& target, const Colour* key)
{
    ObjectLock guard(*this);
    if (!target.pixels || target.pitch == 0 || target.format == 0)
        return false;
    RefPointer<BMPHeader> header(dynamic_cast<BMPHeader*>(ReadHeader().Get()));
    if (!header)
        return false;
    const uint32_t width = uint32_t(header->width), height = uint32_t(header->height);
    if (!TargetTakes(target, width, height))
        return false;

    uint64_t available = m_stream->GetSize() - header->dataOffset;
    // For plain rows this drops what was left over when ReadHeader divided the data by the height.
    // Run-length data has no length known beforehand, so all bytes up to the file's end are read.
    if (!IsRunLength(*header))
        available = std::min<uint64_t>(available, uint64_t(header->rowLength) * height);
    ByteBuffer data(available);
    if (!m_stream->ReadAt(header->dataOffset, available, data.data()))
        return Refuse("its pixel data cannot be read");

    uint8_t* rows = data.data();
    BasicArray<uint8_t> expanded;
    if (IsRunLength(*header)) {
        expanded.assign(size_t(header->rowLength) * height, 0);
        BMPRunLengthFault fault;
        if (!ExpandBMPRunLengths(
                data.data(), data.size(), header->bitCount, width, height, expanded.data(), header->rowLength, &fault))
            return Refuse(Describe(fault, header->fileHeight > 0, height));
        rows = expanded.data();
    }

    PixelLayout source, destination;
    if (!source.Describe(header->format, rows, int32_t(header->rowLength)))
        return false;
    source.SetPalette(m_palette);
    source.SetKey(key);
    uint8_t* first = target.pixels;
    int32_t pitch = target.pitch;
    // A positive height means the lowest row is stored first, so writing starts at the target's
    // last row and goes up: height 3 and pitch 16 start at byte 32 and step by -16.
    if (header->fileHeight > 0) {
        first += ptrdiff_t(target.pitch) * (ptrdiff_t(target.height) - 1);
        pitch = -pitch;
    }
    if (!destination.Describe(target.format, first, pitch))
        return false;
    if (!ConvertPixels(source, destination, width, height))
        return false;
    CopyPaletteTo(target);
    return true;
}

// Builds the whole file in memory and writes it at the end, so a failed conversion leaves the
// stream untouched. Palette images keep their palette; 16, 24 and 32-bit ones become 24 bits,
// which drops alpha.
bool BMPBitmapCodec::Encode(const BitmapInfo& source)
{
    ObjectLock guard(*this);
    if (!source.pixels || source.pitch == 0 || source.format == 0 || !m_stream)
        return false;
    const uint32_t width = uint32_t(source.width), height = uint32_t(source.height);
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension)
        return false;
    uint32_t sourceBits = BitsPerPixel(source.format), outputFormat;
    if (IsPaletteFormat(source.format)) {
        if (sourceBits == 1)
            outputFormat = kPixelFormatIndex1;
        else if (sourceBits == 2 || sourceBits == 4)
            outputFormat = kPixelFormatIndex4;
        else if (sourceBits == 8)
            outputFormat = kPixelFormatIndex8;
        else
            return false;
    } else if (sourceBits == 16 || sourceBits == 24 || sourceBits == 32) {
        outputFormat = kPixelFormatRGB888;
    } else {
        return false;
    }
    const uint32_t outputBits = BitsPerPixel(outputFormat);
    // The count follows the source's depth, not the output's: a 2-bit source gives 4-bit pixels
    // but 4 entries. Stored in the header, it tells ReadHeader that the palette is shorter than
    // 16.
    const uint32_t paletteCount = IsPaletteFormat(source.format) ? 1u << sourceBits : 0;
    // BMP rows fill multiples of 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 128, so
    // 16 bytes.
    const uint32_t rowLength = ((width * outputBits + 31) / 32) * 4;
    const uint32_t dataOffset = kFileHeaderSize + 40 + 4 * paletteCount;
    const uint64_t fileSize = dataOffset + uint64_t(rowLength) * height;
    BasicArray<uint8_t> file(fileSize, 0);

    uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    WriteLE32(p + 2, uint32_t(fileSize));
    WriteLE32(p + 10, dataOffset);
    WriteLE32(p + 14, 40);
    WriteLE32(p + 18, width);
    // A positive height promises rows from the bottom up; the negative pitch given to the layout
    // below must match it.
    WriteLE32(p + 22, height);
    WriteLE16(p + 26, 1);
    WriteLE16(p + 28, outputBits);
    WriteLE32(p + 30, kCompressionNone);
    WriteLE32(p + 34, 0);
    WriteLE32(p + 38, uint32_t(kResolution));
    WriteLE32(p + 42, uint32_t(kResolution));
    WriteLE32(p + 46, paletteCount);
    WriteLE32(p + 50, 0);
    for (uint32_t i = 0; i < paletteCount; ++i) {
        PaletteEntry entry = i < source.palette.size() ? source.palette[i] : PaletteEntry { 0, 0, 0, 1 };
        uint8_t* out = p + kFileHeaderSize + 40 + 4 * i;
        // Clamps, then drops the fraction: 0.5 becomes 127 and 1.2 becomes 255.
        auto byte = [](float c) { return uint8_t(c <= 0 ? 0 : c >= 1 ? 255 : uint32_t(c * 255.0f)); };
        out[0] = byte(entry.blue);
        out[1] = byte(entry.green);
        out[2] = byte(entry.red);
        out[3] = byte(entry.alpha);
    }

    PixelLayout from, to;
    if (!from.Describe(source.format, source.pixels, source.pitch))
        return false;
    from.SetPalette(source.palette);
    from.SetKey((source.flags & kBitmapColourKey) ? &source.keyColour : nullptr);
    uint8_t* bottom = p + dataOffset + uint64_t(rowLength) * (height - 1);
    if (!to.Describe(outputFormat, bottom, -int32_t(rowLength)))
        return false;
    if (!ConvertPixels(from, to, width, height))
        return false;
    if (!m_stream->WriteAt(0, file.size(), file.data()))
        return false;
    // Cuts off the rest of a longer file the stream held before; ReadHeader would refuse a size
    // that differs from the header's.
    return m_stream->SetSize(file.size());
}

} // namespace KOLVO
