#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO::Testing {

// A picture as rows of 8-bit RGB, top row first.
struct Image {
    uint32_t width { 0 };
    uint32_t height { 0 };
    std::vector<uint8_t> rgb;

    Image() = default;
    Image(uint32_t width, uint32_t height);
    uint8_t* At(uint32_t x, uint32_t y) { return rgb.data() + (size_t(y) * width + x) * 3; }
    const uint8_t* At(uint32_t x, uint32_t y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
    void Set(uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b);
    // Fills a rect, clipped to the picture.
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t r, uint8_t g, uint8_t b);
};

// PNG files of any colour type are read as 8-bit RGB.
bool ReadPNG(const std::string& path, Image& image);
bool WritePNG(const std::string& path, const Image& image);

// Compares two pictures pixel by pixel; channels may differ by the tolerance.
// On a mismatch the actual and expected pictures and their difference (the
// differing pixels in red over a dimmed copy of the expected picture) are
// written side by side as NAME-actual.png, NAME-expected.png and
// NAME-difference.png below the build tree's test-output/images, and the
// message names them.
::testing::AssertionResult ImagesMatch(
    const Image& actual, const Image& expected, const std::string& name, int tolerance = 0);
// The same against a reference PNG file.
::testing::AssertionResult ImageMatchesFile(
    const Image& actual, const std::string& referencePath, const std::string& name, int tolerance = 0);

} // namespace KOLVO::Testing
