#pragma once

#include "RenderTestSupport.h"
#include "render/SoftwareControlManager.h"
#include "support/ImageCompare.h"

#include <gtest/gtest.h>

namespace KOLVO::Testing {

// Software managers are made headless, through the factory the player uses.
class SoftwareTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A manager with a screen of the size; depth 16 in full screen gives
    // RGB565, a window the desktop's XRGB8888.
    RefPointer<SoftwareControlManager> Make(float width, float height, uint32_t depth = 0, bool fullscreen = false);
    // A display bitmap, writable, filled by the function of (x, y).
    RefPointer<Bitmap> MakeBitmap(SoftwareControlManager& manager, uint32_t width, uint32_t height, uint32_t flags,
        uint32_t (*pixel)(uint32_t x, uint32_t y), const Colour& key = {});
    // The back buffer as a picture.
    static Image Screen(const SoftwareControlManager& manager);
    static uint32_t PixelAt(const SoftwareControlManager& manager, int32_t x, int32_t y);
    static void FillScreen(SoftwareControlManager& manager, uint32_t pixel);
};

} // namespace KOLVO::Testing
