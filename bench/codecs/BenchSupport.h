// Decoding a file through the codec factory into a fresh target, as the
// bitmap factory does.
#pragma once

#include "codecs/BitmapCodec.h"
#include "codecs/BitmapLoadArgs.h"
#include "codecs/PixelFormat.h"
#include "core/ObjectFactory.h"
#include "storage/Folders.h"
#include "storage/Path.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO {

inline Path StoragePathOf(const std::string& native)
{
    Path path;
    path.Navigate(NativeToStoragePath(String::FromUtf8(native)));
    return path;
}

// A target of the picture's size in the format, cleared, in pixels.
inline BitmapInfo MakeTarget(uint32_t width, uint32_t height, uint32_t format, std::vector<uint8_t>& pixels)
{
    uint32_t pitch = ((width * BitsPerPixel(format) + 7) / 8 + 15) & ~15u;
    pixels.assign(size_t(pitch) * height, 0);
    BitmapInfo target;
    target.pixels = pixels.data();
    target.width = float(width);
    target.height = float(height);
    target.pitch = int32_t(pitch);
    target.format = format;
    return target;
}

inline RefPointer<BitmapCodec> CodecOf(const Path& path)
{
    BitmapLoadArgs args;
    args.path = path;
    return GetObjectFactory()->CreateAs<BitmapCodec>(&args);
}

inline bool DecodeFile(const Path& path, uint32_t format, std::vector<uint8_t>& pixels, bool decode = true)
{
    RefPointer<BitmapCodec> codec = CodecOf(path);
    if (!codec)
        return false;
    BitmapInfo target
        = MakeTarget(uint32_t(codec->GetHeader()->width), uint32_t(codec->GetHeader()->height), format, pixels);
    return !decode || codec->Decode(target, nullptr);
}

// Finds the codec and decodes into a target that already exists.
inline bool DecodeFileInto(const Path& path, BitmapInfo& target)
{
    RefPointer<BitmapCodec> codec = CodecOf(path);
    return codec && codec->Decode(target, nullptr);
}

} // namespace KOLVO
