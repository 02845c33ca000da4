#pragma once

#include "codecs/BitmapInfo.h"
#include "core/Geometry.h"
#include "core/ObjectFactory.h"

#include <cstdint>

namespace KOLVO {

class BaseControlBody;
class BitmapLoadArgs;

// Lock access bits.
constexpr uint32_t kBitmapLockRead = 2;
constexpr uint32_t kBitmapLockWrite = 4;

// An image held for drawing: decoded from a file (shared through the bitmap
// factory's cache) or made empty for a producer such as a movie. Holders
// keep bitmaps by reference; the bodies that show one are its users, held
// as plain pointers, and are told to redraw when its pixels change.
class Bitmap : public virtual Object {
public:
    // Flags, the image file's path and the key colour.
    using LoadArgs = BitmapLoadArgs;
    class CreateArgs : public ObjectFactoryArgs {
    public:
        uint32_t flags { 0 };
        Size size;
        // 0, 0: the size.
        Size capacity;
        // 0: the display's format.
        uint32_t format { 0 };
        Colour keyColour { 0, 0, 0, 1 };
    };
    // No factory of the player wraps foreign images.
    class WrapArgs : public ObjectFactoryArgs {
    public:
        uint32_t flags { 0 };
        Size size;
        Object* image { nullptr };
    };

    virtual BitmapInfo GetInfo() = 0;
    // Access 2 reads, 4 writes, 6 both; each bit must be allowed by the
    // flags (0x002, 0x004).
    virtual bool Lock(uint32_t access) = 0;
    virtual void Unlock() = 0;
    // Every user redraws its whole area; call after changing the pixels.
    virtual void InvalidateUsers() = 0;
    virtual BasicArray<PaletteEntry> GetPalette() = 0;
    virtual void SetPalette(const PaletteEntry* entries, uint32_t first, uint32_t count) = 0;
    // The raw pixel (a palette index for palette formats), or -1.
    virtual int64_t GetPixel(Point point) = 0;

    virtual void AddUser(BaseControlBody* body) = 0;
    virtual void RemoveUser(BaseControlBody* body) = 0;
    // The information without a copy, for drawing.
    virtual const BitmapInfo& Info() = 0;
};

} // namespace KOLVO
