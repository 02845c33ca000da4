/*
 * Converts RGB565 or XRGB8888 pictures to packed RGB bytes and writes them through libpng to a
 * platform output file. The picture overload of Write runs ToRGB and hands the result to the
 * overload that does the encoding. libpng calls back into WriteBytes and FlushBytes with the file
 * as its io pointer, so the file must outlive the write struct.
 */
#include "render/PNGImageWriter.h"

#include "codecs/PixelFormat.h"
#include "core/Platform.h"

#include <png.h>

#include <csetjmp>
#include <memory>

namespace KOLVO {

namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<Platform::OutputFile*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp point in Write, which frees the structs
    // and answers false.
    if (!file->Write(data, length))
        png_error(png, "write failed");
}

void FlushBytes(png_structp png)
{
    static_cast<Platform::OutputFile*>(png_get_io_ptr(png))->Flush();
}

} // namespace

std::vector<uint8_t> PNGImageWriter::ToRGB(const BitmapInfo& picture)
{
    auto width = uint32_t(picture.width), height = uint32_t(picture.height);
    std::vector<uint8_t> rgb;
    if (!picture.pixels || (picture.format != kPixelFormatRGB565 && picture.format != kPixelFormatXRGB8888))
        return rgb;
    rgb.resize(size_t(width) * height * 3);
    uint8_t* out = rgb.data();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = picture.pixels + int64_t(y) * picture.pitch;
        for (uint32_t x = 0; x < width; ++x) {
            if (picture.format == kPixelFormatRGB565) {
                // The pixel is stored low byte first. Each channel is stretched to 0..255 with the
                // fraction dropped: a red of 16 gives 16 * 255 / 31 = 131, and 31 gives 255.
                uint32_t p = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
                *out++ = uint8_t((p >> 11) * 255 / 31);
                *out++ = uint8_t(((p >> 5) & 0x3F) * 255 / 63);
                *out++ = uint8_t((p & 0x1F) * 255 / 31);
            } else {
                // In memory the bytes run blue, green, red, unused, so they are taken in reverse.
                const uint8_t* p = row + 4 * size_t(x);
                *out++ = p[2];
                *out++ = p[1];
                *out++ = p[0];
            }
        }
    }
    return rgb;
}

bool PNGImageWriter::Write(const std::string& path, const BitmapInfo& picture)
{
    std::vector<uint8_t> rgb = ToRGB(picture);
    // Empty means no pixels, an unsupported format or a picture of zero size.
    if (rgb.empty())
        return false;
    return Write(path, uint32_t(picture.width), uint32_t(picture.height), rgb);
}

bool PNGImageWriter::Write(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb)
{
    // The row loop reads width * 3 bytes for each row, so a shorter buffer is refused before the
    // file is created.
    if (!width || !height || rgb.size() < size_t(width) * height * 3)
        return false;
    std::unique_ptr<Platform::OutputFile> file = Platform::OutputFile::Create(path);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Errors in the libpng calls below land here. The file is declared before this point, so its
    // owner still closes it on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file.get(), WriteBytes, FlushBytes);
    // A run may write a picture every frame: fast compression with the one
    // filter that suits flat screen pictures keeps that cheap.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb.data() + size_t(y) * width * 3));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    file->Flush();
    return true;
}

} // namespace KOLVO
