#pragma once

#include "codecs/BitmapCodec.h"
#include "core/ObjectFactory.h"
#include "render/Bitmap.h"
#include "storage/Path.h"

namespace KOLVO {

class BaseBitmap;

// Makes bitmaps: loads image files (sharing one bitmap per file through its
// cache) and makes empty bitmaps. One per control manager, owned by the
// manager's factory; the cache holds its bitmaps without references (a
// bitmap stays cached exactly as long as something else holds it).
class BaseBitmapFactory : public ObjectFactoryHelper<Bitmap> {
public:
    struct CachedBitmapKey {
        Path path;
        uint32_t flags { 0 };
        BaseBitmap* bitmap { nullptr };
        // By the base directory's address, then the path text.
        bool operator<(const CachedBitmapKey& other) const;
    };

    Bitmap* CreateInstance(ObjectFactoryArgs* args) override;

    // The display side: a bitmap from a file, an empty one, a wrapped one.
    virtual Bitmap* CreateFromFile(const Bitmap::LoadArgs& args) = 0;
    virtual Bitmap* CreateEmpty(const Bitmap::CreateArgs& args) = 0;
    virtual Bitmap* Wrap(const Bitmap::WrapArgs& args) = 0;

    // A cached bitmap going away.
    void Forget(BaseBitmap* bitmap);
    size_t CachedCount() const { return m_cache.size(); }

protected:
    // Decodes the file into a memory-only bitmap.
    Bitmap* LoadIntoMemory(const Bitmap::LoadArgs& args);

    // The codec that reads the file the arguments name, or null.
    static RefPointer<BitmapCodec> OpenCodec(const Bitmap::LoadArgs& args);
    // The codec's header, read when it has none yet; null when unreadable.
    static RefPointer<BitmapCodec::Header> HeaderOf(BitmapCodec& codec);
    // Decodes into the bitmap's pixels (with the key colour when the flags
    // ask for it) and keeps a palette; a failure is reported.
    static bool DecodeImage(BitmapCodec& codec, Bitmap& bitmap, const Bitmap::LoadArgs& args);

private:
    BasicSet<CachedBitmapKey, Less<CachedBitmapKey>> m_cache;
};

} // namespace KOLVO
