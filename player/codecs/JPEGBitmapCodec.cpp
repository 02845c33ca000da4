/*
 * Turns a JPEG stream into rows of the caller's bitmap, parsing one in-memory copy of the file
 * twice. ReadHeader loads the bytes and keeps them with the header once size and component count
 * are accepted; Decode calls it first, then runs a fresh decompressor over the kept bytes. Colour
 * pictures for 32-bit targets are written in place, the others pass through a strip and
 * ConvertPixels. The parsing and decoding calls into the library run inside Guard, so a fatal
 * error becomes a false return.
 */
#include "codecs/JPEGBitmapCodec.h"

#include "codecs/CodecBytes.h"
#include "codecs/JPEGDecompress.h"
#include "codecs/PixelFormat.h"
#include "codecs/PixelLayout.h"

#include <cstring>
#include <string>

namespace KOLVO {

namespace {

// A colour picture 1000 pixels wide needs a strip of 1000 * 3 * 16 = 48000 bytes, whatever its
// height.
constexpr uint32_t kStripRows = 16;

// The row must hold width * 4 bytes. On a little-endian machine the mask clears the fourth byte,
// so B, G, R, 255 becomes B, G, R, 0.
void ClearUnusedBytes(uint8_t* row, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x, row += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, row, 4);
        pixel &= 0x00FFFFFF;
        std::memcpy(row, &pixel, 4);
    }
}

uint32_t FormatOfComponents(int components)
{
    if (components == 1)
        return kPixelFormatIndex8;
    if (components == 3)
        return kPixelFormatBGR888;
    return 0;
}

} // namespace

bool JPEGBitmapCodec::Attach(BitmapStream* stream)
{
    ObjectLock guard(*this);
    BasicArray<uint8_t>().swap(m_bytes);
    return BitmapCodec::Attach(stream);
}

RefPointer<BitmapCodec::Header> JPEGBitmapCodec::ReadHeader()
{
    ObjectLock guard(*this);
    if (m_header)
        return m_header;
    if (!m_stream)
        return nullptr;
    uint64_t size = m_stream->GetSize();
    // The library refuses anything that does not start with the start-of-
    // image marker; looking first spares reading other images whole.
    uint8_t start[2];
    // No reason is recorded here: the file is simply of another kind, and the factory keeps the
    // first non-empty reason it is given.
    if (size < 4 || !m_stream->ReadAt(0, 2, start) || start[0] != 0xFF || start[1] != 0xD8)
        return nullptr;
    auto refuse = [&](const std::string& why) {
        Refuse(why);
        return RefPointer<Header>();
    };
    BasicArray<uint8_t> bytes(size);
    if (!m_stream->ReadAt(0, size, bytes.data()))
        return refuse("the file cannot be read");

    // The order matters: locals are destroyed in reverse, so the decompressor goes before the two
    // managers it points to.
    MemSourceManager source(bytes.data(), bytes.size());
    JErrorManager errors;
    JDecompress decompress(source, errors);
    if (!decompress.IsCreated())
        return nullptr;
    int result = 0;
    if (!errors.Guard([&] { result = jpeg_read_header(decompress.Get(), TRUE); }))
        return refuse(std::string("its header is refused: ") + errors.Message());
    // The memory source cannot supply more bytes, so a header cut short comes back as suspended,
    // not as a fatal error.
    if (result != JPEG_HEADER_OK)
        return refuse("the file ends inside its header");
    j_decompress_ptr info = decompress.Get();
    uint32_t width = info->image_width, height = info->image_height;
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension)
        return refuse("its size " + std::to_string(width) + " x " + std::to_string(height) + " is not from 1 to "
            + std::to_string(kMaxImageDimension) + " on each side");
    uint32_t format = FormatOfComponents(info->num_components);
    if (format == 0)
        return refuse("it has " + std::to_string(info->num_components)
            + " colour components; only grey (1) and colour (3) pictures are read");

    RefPointer<JPEGHeader> header(new JPEGHeader);
    header->width = float(width);
    header->height = float(height);
    header->format = format;
    m_bytes.swap(bytes);
    m_header = header;
    return m_header;
}

bool JPEGBitmapCodec::Decode(BitmapInfo& target, const Colour*)
{
    // ReadHeader takes this lock again below, so the lock has to be re-entrant.
    ObjectLock guard(*this);
    if (!target.pixels || target.width < 1 || target.height < 1)
        return false;
    if (!ReadHeader())
        return false;
    const uint32_t width = uint32_t(m_header->width), height = uint32_t(m_header->height);
    if (!TargetTakes(target, width, height))
        return false;

    MemSourceManager source(m_bytes.data(), m_bytes.size());
    JErrorManager errors;
    JDecompress decompress(source, errors);
    if (!decompress.IsCreated())
        return false;
    j_decompress_ptr info = decompress.Get();
    int result = 0;
    if (!errors.Guard([&] { result = jpeg_read_header(info, TRUE); }) || result != JPEG_HEADER_OK)
        return false;
    // Colour pictures going into the 32-bit screen formats are written by the
    // library straight into the target's rows, in the target's byte order.
    const bool direct
        = info->num_components == 3 && (target.format == kPixelFormatXRGB8888 || target.format == kPixelFormatARGB8888);
    // Must stand between the two library calls: reading the header sets a default colour space,
    // and starting the decompression fixes the conversion.
    if (direct)
        info->out_color_space = target.format == kPixelFormatXRGB8888 ? JCS_EXT_BGRX : JCS_EXT_BGRA;
    boolean started = FALSE;
    // A file of several scans, such as a progressive one, is read to its end in this call, so a
    // cut one can already stop here.
    if (!errors.Guard([&] { started = jpeg_start_decompress(info); }))
        return Refuse(std::string("its data is refused: ") + errors.Message());
    if (!started)
        return Refuse("its data ends before its first row");
    if (direct) {
        // The library writes output_width * output_components bytes per row, so other values would
        // not fit the target's rows of four-byte pixels.
        if (info->output_width != width || info->output_height != height || info->output_components != 4)
            return false;
        while (info->output_scanline < info->output_height) {
            // The cast keeps the product signed for a negative pitch: at pitch -400, row 2 starts
            // 800 bytes before pixels.
            JSAMPROW row = target.pixels + ptrdiff_t(target.pitch) * info->output_scanline;
            JDIMENSION read = 0;
            if (!errors.Guard([&] { read = jpeg_read_scanlines(info, &row, 1); }))
                return Refuse(std::string("its data is refused: ") + errors.Message());
            // No row means the source ran dry. The scanline does not advance then, so going on
            // would loop forever; after 10 finished rows the message names row 11.
            if (read == 0)
                return Refuse("its data ends in row " + std::to_string(info->output_scanline + 1));
            // The library fills the unused byte with 255; the format has 0.
            if (target.format == kPixelFormatXRGB8888)
                ClearUnusedBytes(row, width);
        }
        errors.Guard([&] { jpeg_finish_decompress(info); });
        return true;
    }
    const uint32_t components = uint32_t(info->output_components);
    const uint32_t format = FormatOfComponents(int(components));
    if (format != m_header->format || info->output_width != width || info->output_height != height)
        return false;

    if (format == kPixelFormatIndex8) {
        m_palette.resize(256);
        for (int i = 0; i < 256; ++i)
            m_palette[i] = PaletteEntry { i / 255.0f, i / 255.0f, i / 255.0f, 1.0f };
    }
    // Rows are converted a strip at a time while they are still in the cache;
    // the diffusion of errors runs on across strips.
    const size_t rowLength = size_t(width) * components;
    ByteBuffer strip(rowLength * kStripRows);
    PixelLayout from, to;
    if (!from.Describe(format, strip.data(), int32_t(rowLength))
        || !to.Describe(target.format, target.pixels, target.pitch))
        return false;
    from.SetPalette(m_palette);
    DiffusionState diffusion;
    uint32_t converted = 0;
    while (info->output_scanline < info->output_height) {
        uint32_t count = 0;
        for (; count < kStripRows && info->output_scanline < info->output_height; ++count) {
            JSAMPROW row = strip.data() + rowLength * count;
            JDIMENSION read = 0;
            if (!errors.Guard([&] { read = jpeg_read_scanlines(info, &row, 1); }))
                return Refuse(std::string("its data is refused: ") + errors.Message());
            if (read == 0)
                return Refuse("its data ends in row " + std::to_string(info->output_scanline + 1));
        }
        // Only the target moves on; the strip is refilled from its start. A height of 20 gives
        // strips of 16 and 4 rows, written from rows 0 and 16.
        to.data = target.pixels + ptrdiff_t(target.pitch) * converted;
        if (!ConvertPixels(from, to, width, count, &diffusion))
            return false;
        converted += count;
    }
    // All rows are in; a missing end marker does not spoil them.
    errors.Guard([&] { jpeg_finish_decompress(info); });
    CopyPaletteTo(target);
    return true;
}

} // namespace KOLVO
