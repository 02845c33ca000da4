/*
 * Holds test pictures as packed RGB, moves them to and from PNG files through libpng's simplified
 * interface, and compares them for GoogleTest. ImageMatchesFile loads a reference with ReadPNG and
 * hands over to ImagesMatch, which counts differing pixels while it paints a difference picture.
 * Files are written only on a mismatch, and the returned result carries their paths.
 */
#include "support/ImageCompare.h"

#include "support/TestSupport.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace KOLVO::Testing {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

// Widening to size_t first keeps the product from wrapping at 32 bits. The picture starts black,
// with no padding between rows, which the PNG calls and At() rely on.
Image::Image(uint32_t w, uint32_t h)
    : width(w)
    , height(h)
    , rgb(size_t(w) * h * 3, 0)
{
}

void Image::Set(uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b)
{
    uint8_t* p = At(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// The right and bottom edges are exclusive: left -5 and right 3 fill columns 0 to 2. Clipping
// happens while the values are signed, so a negative edge never turns into a huge unsigned one.
void Image::Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t r, uint8_t g, uint8_t b)
{
    for (int32_t y = std::max(top, 0); y < std::min(bottom, int32_t(height)); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, int32_t(width)); ++x)
            Set(uint32_t(x), uint32_t(y), r, g, b);
}

bool ReadPNG(const std::string& path, Image& image)
{
    png_image reader {};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return false;
    // The format is set between the two read calls: the first supplies the size for the buffer,
    // the second converts to this format. If the second fails, the caller's image has already been
    // replaced.
    reader.format = PNG_FORMAT_RGB;
    image = Image(reader.width, reader.height);
    if (!png_image_finish_read(&reader, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&reader);
        return false;
    }
    return true;
}

bool WritePNG(const std::string& path, const Image& image)
{
    png_image writer {};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = image.width;
    writer.height = image.height;
    writer.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&writer, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

::testing::AssertionResult ImagesMatch(
    const Image& actual, const Image& expected, const std::string& name, int tolerance)
{
    size_t differing = 0;
    bool sameSize = actual.width == expected.width && actual.height == expected.height;
    Image difference(expected.width, expected.height);
    if (sameSize) {
        for (uint32_t y = 0; y < expected.height; ++y)
            for (uint32_t x = 0; x < expected.width; ++x) {
                const uint8_t* a = actual.At(x, y);
                const uint8_t* e = expected.At(x, y);
                bool same = true;
                // The tolerance holds for each channel alone, not for their sum: with 2, values
                // 100 and 102 agree, but 100 and 103 make the pixel differ.
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(a[c]) - int(e[c])) > tolerance)
                        same = false;
                if (same) {
                    // A quarter of the expected value is at most 63, so matching pixels cannot be
                    // mistaken for the full red of differing ones.
                    difference.Set(x, y, uint8_t(e[0] / 4), uint8_t(e[1] / 4), uint8_t(e[2] / 4));
                } else {
                    difference.Set(x, y, 255, 0, 0);
                    ++differing;
                }
            }
        if (differing == 0)
            return ::testing::AssertionSuccess();
    }
    std::filesystem::path folder = BinaryPath("test-output/images");
    // An error here is dropped so that the mismatch itself is still reported.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string base = (folder / name).string();
    WritePNG(base + "-actual.png", actual);
    WritePNG(base + "-expected.png", expected);
    if (sameSize)
        WritePNG(base + "-difference.png", difference);
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    if (sameSize)
        result << differing << " pixels differ";
    else
        result << "sizes differ: " << actual.width << " x " << actual.height << " against " << expected.width << " x "
               << expected.height;
    result << "\n  actual:     " << base << "-actual.png\n  expected:   " << base << "-expected.png";
    if (sameSize)
        result << "\n  difference: " << base << "-difference.png";
    std::fprintf(stderr, "image mismatch %s: see %s-actual.png, %s-expected.png%s\n", name.c_str(), base.c_str(),
        base.c_str(), sameSize ? (", " + base + "-difference.png").c_str() : "");
    return result;
}

::testing::AssertionResult ImageMatchesFile(
    const Image& actual, const std::string& referencePath, const std::string& name, int tolerance)
{
    Image expected;
    if (!ReadPNG(referencePath, expected))
        return ::testing::AssertionFailure() << "cannot read the reference image " << referencePath;
    return ImagesMatch(actual, expected, name, tolerance);
}

} // namespace KOLVO::Testing
