#pragma once

#include "core/Geometry.h"
#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/Path.h"

#include <cstdint>
#include <vector>

namespace KOLVO {

class BitmapMaskFactory;

// An 8-bit run-length-encoded BMP file kept compressed and queried pixel by
// pixel (selection masks use it for hit testing). Holders keep masks by
// reference; a cached mask holds its factory and leaves the factory's map
// when its last reference goes.
class BitmapMask : public virtual Object {
public:
    class LoadArgs : public ObjectFactoryArgs {
    public:
        Path path;
    };

    // False when the file is not a mask; reason then says why.
    bool Load(const Path& path, String* reason = nullptr);
    // The same from the file's bytes.
    bool LoadBytes(const uint8_t* bytes, size_t count);
    // Why the bytes of a file (or of its first 58) make no mask; empty when
    // they do.
    static String Refusal(const uint8_t* bytes, size_t count);

    Size GetSize() const { return { float(m_width), float(m_height) }; }
    // The palette index at the point (y counted from the top); 0 outside the
    // mask and where the data never reaches.
    uint8_t GetPixel(Point point) const;
    const String& GetPathText() const { return m_pathText; }

    void SetCache(BitmapMaskFactory* factory, const String& key);
    void FinalRelease() override;

private:
    uint32_t m_width { 0 };
    uint32_t m_height { 0 };
    std::vector<uint8_t> m_data;
    String m_pathText;
    RefPointer<BitmapMaskFactory> m_factory;
};

// Loads masks, one per file: the map from full path text to mask holds no
// references. The root factory owns the one instance.
class BitmapMaskFactory : public ObjectFactoryHelper<BitmapMask> {
public:
    BitmapMask* CreateInstance(ObjectFactoryArgs* args) override;
    void Forget(const String& key, BitmapMask* mask);
    size_t CachedCount() const { return m_masks.size(); }

private:
    BasicMap<String, BitmapMask*, StringCaseInsensitiveLess<String>> m_masks;
};

} // namespace KOLVO
