/*
 * Turns creation arguments or an image file into a SoftwareBitmap for the manager's display.
 * CreateFromFile and CreateEmpty both go through CreateDisplayBitmap, which rounds the sizes,
 * refuses what the display cannot take and chooses the pixel format; a file is then decoded into
 * the new pixels. Once ManagerGone has cleared the manager, CreateDisplayBitmap returns null.
 */
#include "render/SoftwareBitmapFactory.h"

#include "codecs/BitmapCodec.h"
#include "codecs/BitmapLoadArgs.h"
#include "codecs/PixelFormat.h"
#include "core/ErrorReporting.h"
#include "render/SoftwareBitmap.h"
#include "render/SoftwareControlManager.h"
#include "storage/SaveFile.h"

#include <cmath>

namespace KOLVO {

namespace {

constexpr uint64_t kErrorBitmapSurface = MakeErrorCode(8, 7, 5, 1);
constexpr uint64_t kErrorBitmapTooWide = MakeErrorCode(8, 7, 6, 1);

} // namespace

SoftwareBitmapFactory::SoftwareBitmapFactory(SoftwareControlManager* manager)
    : m_manager(manager)
{
    if (manager)
        ShareLockOf(manager);
}

SoftwareBitmap* SoftwareBitmapFactory::CreateDisplayBitmap(
    uint32_t flags, Size size, Size capacity, const Colour& key, uint32_t format)
{
    if (!m_manager || !m_manager->HasDisplay())
        return nullptr;
    // Fractions round up, so that a picture 100.2 wide gets 101 pixels and keeps its last column.
    // A capacity of 0 x 0 stands for the size itself.
    size = { std::ceil(size.width), std::ceil(size.height) };
    capacity = { std::ceil(capacity.width), std::ceil(capacity.height) };
    if (capacity.width == 0 && capacity.height == 0)
        capacity = size;
    if (capacity.width > m_manager->GetDisplaySettings().size.width)
        return nullptr;
    if ((flags & kBitmapColourKey) && (flags & (kBitmapAlpha | kBitmapAlphaOrARGB)))
        return nullptr;
    uint32_t screen = m_manager->ScreenFormat();
    bool follows = false;
    if (!format) {
        // A bitmap that wants ARGB on a screen without alpha gets a format of its own and stays in
        // it. Only one that takes the screen's format is marked as following, and is remade when
        // that format changes.
        if ((flags & kBitmapAlphaOrARGB) && !HasAlphaChannel(screen)) {
            format = kPixelFormatARGB8888;
        } else {
            format = screen;
            follows = true;
        }
    }
    if (!format)
        return nullptr;
    // Handed back with a count of 0, as every factory does.
    auto* bitmap = new SoftwareBitmap(m_manager);
    if (!bitmap->Create(flags, size, capacity, format, key)) {
        // The bitmap's count is still 0: taking a reference and dropping it at the end of the
        // block destroys it.
        RefPointer<Object> discard(bitmap);
        String text("cannot make a bitmap of ");
        text.AppendInt(int32_t(capacity.width)).Append(" x ").AppendInt(int32_t(capacity.height));
        ReportError(kErrorBitmapSurface, text);
        return nullptr;
    }
    bitmap->SetFollowsScreenFormat(follows);
    return bitmap;
}

// Fills pixels that already exist; the manager also uses it to reload a bitmap it has remade in
// another screen format.
bool SoftwareBitmapFactory::DecodeInto(SoftwareBitmap& bitmap, const Bitmap::LoadArgs& args)
{
    RefPointer<BitmapCodec> codec = OpenCodec(args);
    return codec && DecodeImage(*codec, bitmap, args);
}

Bitmap* SoftwareBitmapFactory::CreateFromFile(const Bitmap::LoadArgs& args)
{
    RefPointer<BitmapCodec> codec = OpenCodec(args);
    if (!codec)
        return nullptr;
    RefPointer<BitmapCodec::Header> header = HeaderOf(*codec);
    if (!header)
        return nullptr;
    Size size { header->width, header->height };
    // A display bitmap is never wider than the screen.
    if (m_manager && m_manager->HasDisplay() && std::ceil(size.width) > m_manager->GetDisplaySettings().size.width) {
        // CreateDisplayBitmap would refuse this width too, but silently; testing it here lets the
        // error name the picture.
        String text = String(u"the picture ") + DisplayName(args.path) + u" is ";
        text.AppendInt(int32_t(std::ceil(size.width))).Append(" pixels wide, wider than the screen of ");
        text.AppendInt(int32_t(m_manager->GetDisplaySettings().size.width)).Append(" pixels");
        ReportError(kErrorBitmapTooWide, text);
        return nullptr;
    }
    uint32_t format = (args.flags & kBitmapMemoryOnly) ? header->format : 0;
    SoftwareBitmap* bitmap = CreateDisplayBitmap(args.flags, size, size, args.keyColour, format);
    if (!bitmap)
        return nullptr;
    if (!DecodeImage(*codec, *bitmap, args)) {
        RefPointer<Object> discard(bitmap);
        return nullptr;
    }
    return bitmap;
}

Bitmap* SoftwareBitmapFactory::CreateEmpty(const Bitmap::CreateArgs& args)
{
    return CreateDisplayBitmap(args.flags, args.size, args.capacity, args.keyColour, args.format);
}

Bitmap* SoftwareBitmapFactory::Wrap(const Bitmap::WrapArgs&)
{
    return nullptr;
}

} // namespace KOLVO
