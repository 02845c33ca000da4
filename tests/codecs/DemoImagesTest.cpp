// The demo title's pictures, made by its asset scripts, all load.
#include "CodecTestSupport.h"

#include "codecs/PixelFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KOLVO::Testing {
namespace {

TEST(DemoImagesTest, EveryPictureDecodesIntoTheScreenFormats)
{
    std::filesystem::path folder = SourcePath("examples/demo/data");
    // A source tree without the demo folder skips the test rather than failing it.
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no demo title in this tree";
    int decoded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        // Upper-case extensions count too, so "CARD.BMP" is decoded like "card.bmp". The cast to
        // unsigned char is needed because tolower is undefined for negative char values.
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension != ".bmp" && extension != ".pcx" && extension != ".tga" && extension != ".jpg")
            continue;
        SCOPED_TRACE(entry.path().string());
        Bytes file = ReadFile(entry.path().string());
        for (uint32_t format : { kPixelFormatRGB565, kPixelFormatXRGB8888, kPixelFormatARGB8888 })
            EXPECT_TRUE(Decode(file, format).ok);
        ++decoded;
    }
    // A folder that holds no matching picture would otherwise pass without a single decode.
    EXPECT_GT(decoded, 0);
}

} // namespace
} // namespace KOLVO::Testing
