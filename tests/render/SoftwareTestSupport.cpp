/*
 * Makes headless software managers for the tests and gives direct access to their pixels. The run
 * settings are one shared object that is reset before and after each test, so a test changes them
 * after SetUp and before Make. The pixel helpers find a pixel by the pitch and the format's byte
 * size and copy it raw. Only the picture of the whole screen is converted, to RGB.
 */
#include "SoftwareTestSupport.h"

#include "app/RunSettings.h"
#include "codecs/PixelFormat.h"
#include "render/Bitmap.h"
#include "render/PNGImageWriter.h"
#include "render/SoftwareControlManagerFactory.h"

#include <cstring>

namespace KOLVO::Testing {

void SoftwareTest::SetUp()
{
    RunSettings::Current() = RunSettings();
    RunSettings::Current().headless = true;
}

void SoftwareTest::TearDown()
{
    RunSettings::Current() = RunSettings();
}

// Gives null when the factory makes no manager or one of another type, so callers have to check
// the result.
RefPointer<SoftwareControlManager> SoftwareTest::Make(float width, float height, uint32_t depth, bool fullscreen)
{
    RefPointer<SoftwareControlManagerFactory> factory(new SoftwareControlManagerFactory);
    ControlManager::CreateArgs args;
    args.settings.size = { width, height };
    args.settings.depth = depth;
    args.settings.fullscreen = fullscreen;
    args.settings.title = String("test");
    RefPointer<ControlManager> made = factory->CreateAs<ControlManager>(&args);
    RefPointer<SoftwareControlManager> manager(dynamic_cast<SoftwareControlManager*>(made.Get()));
    if (manager) {
        // The mouse goes 100 past the far corner, where it is over no control that a test places
        // on the screen.
        manager->RawMouseMove({ width + 100, height + 100 });
        manager->Update();
    }
    return manager;
}

// The function returns pixels already packed in the bitmap's format. The result is null when the
// bitmap cannot be made or locked.
RefPointer<Bitmap> SoftwareTest::MakeBitmap(SoftwareControlManager& manager, uint32_t width, uint32_t height,
    uint32_t flags, uint32_t (*pixel)(uint32_t x, uint32_t y), const Colour& key)
{
    Bitmap::CreateArgs args;
    args.flags = flags | kBitmapWritable | kBitmapReadable;
    args.size = { float(width), float(height) };
    args.keyColour = key;
    RefPointer<Bitmap> bitmap = manager.GetFactory()->CreateAs<Bitmap>(&args);
    if (!bitmap || !bitmap->Lock(kBitmapLockWrite))
        return nullptr;
    const BitmapInfo& info = bitmap->Info();
    uint32_t bytes = BitsPerPixel(info.format) / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t value = pixel(x, y);
            // Copies the low bytes of the value, two for a 16-bit format, which relies on a
            // little-endian machine. The row offset is worked out in 64 bits so that it cannot
            // wrap at 32.
            std::memcpy(info.pixels + int64_t(y) * info.pitch + x * bytes, &value, bytes);
        }
    bitmap->Unlock();
    return bitmap;
}

Image SoftwareTest::Screen(const SoftwareControlManager& manager)
{
    const BitmapInfo& back = manager.BackBuffer();
    Image image(uint32_t(back.width), uint32_t(back.height));
    image.rgb = PNGImageWriter::ToRGB(back);
    return image;
}

uint32_t SoftwareTest::PixelAt(const SoftwareControlManager& manager, int32_t x, int32_t y)
{
    const BitmapInfo& back = manager.BackBuffer();
    // Cleared first, because a 16-bit pixel fills only half of it and the result is compared as a
    // whole.
    uint32_t value = 0;
    // The position is not checked, so it has to lie inside the back buffer.
    std::memcpy(&value, back.pixels + int64_t(y) * back.pitch + x * (BitsPerPixel(back.format) / 8),
        BitsPerPixel(back.format) / 8);
    return value;
}

// Writes to the back buffer without marking anything dirty, so the next Update has no reason to
// redraw what was painted here.
void SoftwareTest::FillScreen(SoftwareControlManager& manager, uint32_t pixel)
{
    const BitmapInfo& back = manager.BackBuffer();
    uint32_t bytes = BitsPerPixel(back.format) / 8;
    for (int32_t y = 0; y < int32_t(back.height); ++y)
        for (int32_t x = 0; x < int32_t(back.width); ++x)
            std::memcpy(back.pixels + int64_t(y) * back.pitch + x * bytes, &pixel, bytes);
}

} // namespace KOLVO::Testing
