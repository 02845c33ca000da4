#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "render/BaseBitmapFactory.h"
#include "render/Bitmap.h"
#include "render/PixelMemory.h"
#include "storage/Path.h"

namespace KOLVO {

class ControlManager;

// The common data of bitmaps: the information, the pixel buffer the bitmap
// owns, the path it was loaded from and its users. A cached bitmap holds its
// factory by reference and leaves the factory's cache when its last
// reference goes; users and the manager are borrowed.
class BaseBitmap : public Bitmap {
public:
    BaseBitmap();
    ~BaseBitmap() override;

    BitmapInfo GetInfo() override;
    bool Lock(uint32_t access) override;
    void Unlock() override;
    void InvalidateUsers() override;
    BasicArray<PaletteEntry> GetPalette() override;
    void SetPalette(const PaletteEntry* entries, uint32_t first, uint32_t count) override;
    int64_t GetPixel(Point point) override;
    void AddUser(BaseControlBody* body) override;
    void RemoveUser(BaseControlBody* body) override;
    const BitmapInfo& Info() override { return m_info; }

    void FinalRelease() override;

    // The path and flags it was first loaded with; empty for made bitmaps.
    const Path& LoadedPath() const { return m_path; }
    void SetLoadedPath(const Path& path) { m_path = path; }
    void SetCache(BaseBitmapFactory* factory) { m_cache = factory; }
    Size Capacity() const { return m_capacity; }
    size_t UserCount() const { return m_users.size(); }

    // Takes a producer's memory of pixels in the bitmap's format, whose rows
    // lie pitch bytes apart and hold the whole capacity, and hands the
    // bitmap's own memory and pitch back in exchange: a picture made
    // elsewhere is shown without a copy. False, and nothing exchanged, when
    // the memory cannot hold the bitmap. The caller holds the bitmap's lock.
    bool ExchangePixels(PixelMemory& memory, int32_t& pitch, uint32_t format);

    // Bytes of one row of the given width, padded to a multiple of 16.
    static int64_t PaddedPitch(uint32_t format, uint32_t width);
    // Images of either side above this are refused.
    static constexpr uint32_t kMaxSide = 16384;

protected:
    // Gives the bitmap a zeroed buffer of capacity whole pixels in the
    // format, and a palette of 2^bits opaque black entries for palette
    // formats; false for sizes beyond the limit.
    bool Allocate(uint32_t flags, Size size, Size capacity, uint32_t format, const Colour& key);
    BitmapInfo m_info;

private:
    PixelMemory m_buffer;
    Size m_capacity;
    Path m_path;
    RefPointer<BaseBitmapFactory> m_cache;
    BasicList<BaseControlBody*> m_users;
};

// A bitmap whose pixels stay in program memory, for pixel queries and
// masks; never drawn by the display. Created by the bitmap factory.
class BaseNoDisplayBitmap : public BaseBitmap {
public:
    bool Create(uint32_t flags, Size size, uint32_t format, const Colour& key);
};

} // namespace KOLVO
