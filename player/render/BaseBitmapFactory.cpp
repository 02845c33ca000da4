/*
 * Answers three kinds of bitmap request, told apart by the type of the arguments: load a picture,
 * create an empty one, or wrap an existing image. Loads without the writable flag are shared
 * through m_cache; CreateInstance enters them and a bitmap's final release removes them through
 * Forget. Memory-only bitmaps are built here, loaded ones with a codec from the root factory, and
 * the other requests are passed on to CreateFromFile, CreateEmpty and Wrap.
 */
#include "render/BaseBitmapFactory.h"

#include "codecs/BitmapCodec.h"
#include "codecs/BitmapCodecFactory.h"
#include "codecs/BitmapLoadArgs.h"
#include "codecs/PixelFormat.h"
#include "core/ErrorReporting.h"
#include "render/BaseBitmap.h"
#include "storage/SaveFile.h"

#include <cmath>

namespace KOLVO {

namespace {

constexpr uint64_t kErrorBitmapFlags = MakeErrorCode(8, 7, 3, 1);
constexpr uint64_t kErrorBitmapDecode = MakeErrorCode(8, 7, 4, 1);

} // namespace

bool BaseBitmapFactory::CachedBitmapKey::operator<(const CachedBitmapKey& other) const
{
    // Bases are ordered by address, so equal texts under different bases are different pictures.
    // The flags are left out on purpose of the lookup: a search also finds the same path loaded
    // with other flags, which CreateInstance has to notice.
    if (path.Base() != other.path.Base())
        return std::less<const void*>()(path.Base(), other.path.Base());
    return path.Text().Compare(other.path.Text()) < 0;
}

Bitmap* BaseBitmapFactory::CreateInstance(ObjectFactoryArgs* args)
{
    if (auto* load = dynamic_cast<Bitmap::LoadArgs*>(args)) {
        // A writable bitmap is never shared, since one holder's changes would show up for the
        // others.
        bool cacheable = !(load->flags & kBitmapWritable);
        if (cacheable) {
            CachedBitmapKey key { load->path, load->flags, nullptr };
            auto found = m_cache.find(key);
            if (found != m_cache.end()) {
                // The same path and flags give the same object again. Any difference in flags is
                // an error for as long as the first bitmap lives.
                if (found->flags == load->flags)
                    return found->bitmap;
                ReportError(kErrorBitmapFlags,
                    String(u"the picture ") + DisplayName(load->path) + u" is already in use with other flags");
                return nullptr;
            }
        }
        Bitmap* made = (load->flags & kBitmapMemoryOnly) ? LoadIntoMemory(*load) : CreateFromFile(*load);
        auto* bitmap = dynamic_cast<BaseBitmap*>(made);
        if (bitmap && cacheable) {
            bitmap->SetLoadedPath(load->path);
            // Must go together with the insertion below: the final release calls Forget only when
            // the cache is set, and an entry without it would outlive its bitmap.
            bitmap->SetCache(this);
            m_cache.insert({ load->path, load->flags, bitmap });
        } else if (bitmap) {
            bitmap->SetLoadedPath(load->path);
        }
        return made;
    }
    if (auto* create = dynamic_cast<Bitmap::CreateArgs*>(args)) {
        if (create->flags & kBitmapMemoryOnly) {
            auto* bitmap = new BaseNoDisplayBitmap;
            bitmap->ShareLockOf(this);
            uint32_t format = create->format;
            if (!format)
                format = (create->flags & kBitmapAlphaOrARGB) ? kPixelFormatARGB8888 : kPixelFormatXRGB8888;
            if (!bitmap->Create(create->flags, create->size, format, create->keyColour)) {
                // The bitmap has a count of 0 so far; this takes the only reference, and dropping
                // it releases the object.
                RefPointer<Object> discard(bitmap);
                return nullptr;
            }
            return bitmap;
        }
        // A side of 0.2 rounds up to 1 and passes, while zero, negative and NaN sides are refused.
        // The rounded size serves the checks only; CreateEmpty gets the arguments as they came.
        Size size { std::ceil(create->size.width), std::ceil(create->size.height) };
        if (!(size.width >= 1 && size.height >= 1))
            return nullptr;
        // A capacity of 0 by 0 means none was given. Otherwise both sides must cover the rounded
        // size: a width of 100.5 needs at least 101, and 200 by 0 is refused.
        bool hasCapacity = create->capacity.width != 0 || create->capacity.height != 0;
        if (hasCapacity && !(create->capacity.width >= size.width && create->capacity.height >= size.height))
            return nullptr;
        return CreateEmpty(*create);
    }
    if (auto* wrap = dynamic_cast<Bitmap::WrapArgs*>(args)) {
        if ((wrap->flags & kBitmapMemoryOnly) || !wrap->image)
            return nullptr;
        if (!(std::ceil(wrap->size.width) >= 1 && std::ceil(wrap->size.height) >= 1))
            return nullptr;
        return Wrap(*wrap);
    }
    return nullptr;
}

RefPointer<BitmapCodec> BaseBitmapFactory::OpenCodec(const Bitmap::LoadArgs& args)
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    if (!root)
        return nullptr;
    // Create takes its arguments as non-const, so the request is a copy.
    Bitmap::LoadArgs request = args;
    return root->CreateAs<BitmapCodec>(&request);
}

RefPointer<BitmapCodec::Header> BaseBitmapFactory::HeaderOf(BitmapCodec& codec)
{
    return codec.GetHeader() ? codec.GetHeader() : codec.ReadHeader();
}

bool BaseBitmapFactory::DecodeImage(BitmapCodec& codec, Bitmap& bitmap, const Bitmap::LoadArgs& args)
{
    // This is a copy of the information, but its pixel pointer leads to the bitmap's own buffer,
    // so decoding fills the bitmap directly. The palette ends up in the copy only and has to be
    // handed back below.
    BitmapInfo target = bitmap.Info();
    bool keyed = (args.flags & kBitmapColourKey) != 0;
    if (!codec.Decode(target, keyed ? &args.keyColour : nullptr)) {
        String name = DisplayName(args.path);
        ReportError(kErrorBitmapDecode,
            codec.Refusal().IsEmpty() ? String(u"the picture ") + name + u" cannot be decoded"
                                      : PictureRefusal(name, codec.Refusal()));
        return false;
    }
    if (IsPaletteFormat(target.format))
        bitmap.SetPalette(target.palette.data(), 0, uint32_t(target.palette.size()));
    return true;
}

Bitmap* BaseBitmapFactory::LoadIntoMemory(const Bitmap::LoadArgs& args)
{
    RefPointer<BitmapCodec> codec = OpenCodec(args);
    if (!codec)
        return nullptr;
    RefPointer<BitmapCodec::Header> header = HeaderOf(*codec);
    if (!header)
        return nullptr;
    // Handed back with a count of 0, as every factory does.
    auto* bitmap = new BaseNoDisplayBitmap;
    bitmap->ShareLockOf(this);
    // The header comes first because it gives the size and format to allocate, and the pixels must
    // exist before DecodeImage takes their address.
    if (!bitmap->Create(args.flags, { header->width, header->height }, header->format, args.keyColour)
        || !DecodeImage(*codec, *bitmap, args)) {
        RefPointer<Object> discard(bitmap);
        return nullptr;
    }
    return bitmap;
}

void BaseBitmapFactory::Forget(BaseBitmap* bitmap)
{
    ObjectLock guard(*this);
    // Matches by pointer rather than by path, so the entry is found even if the bitmap's loaded
    // path was changed. A bitmap that is not in the cache is simply ignored.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->bitmap == bitmap) {
            m_cache.erase(it);
            return;
        }
}

} // namespace KOLVO
