// Drives one image codec over arbitrary bytes: the header, then a decode into
// each kind of target and, for images that decode, a BMP written back.
#pragma once

#include "codecs/BMPBitmapCodec.h"
#include "codecs/MemoryBitmapStream.h"
#include "codecs/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KOLVO {

template<class Codec>
void FuzzCodec(const uint8_t* data, size_t size)
{
    RefPointer<MemoryBitmapStream> stream(new MemoryBitmapStream(data, size));
    RefPointer<Codec> codec(new Codec);
    codec->Attach(stream.Get());
    RefPointer<BitmapCodec::Header> header = codec->ReadHeader();
    if (!header)
        return;
    uint32_t width = uint32_t(header->width), height = uint32_t(header->height);
    // Huge images are legal but make slow fuzzing.
    if (uint64_t(width) * height > (uint64_t(1) << 18))
        return;
    const uint32_t formats[] = { kPixelFormatARGB8888, kPixelFormatRGB565, kPixelFormatXRGB8888, header->format };
    static const Colour key { 1, 0, 1, 1 };
    for (uint32_t format : formats) {
        uint32_t pitch = ((width * BitsPerPixel(format) + 7) / 8 + 15) & ~15u;
        std::vector<uint8_t> pixels(size_t(pitch) * height);
        BitmapInfo target;
        target.pixels = pixels.data();
        target.width = float(width);
        target.height = float(height);
        target.pitch = int32_t(pitch);
        target.format = format;
        if (!codec->Decode(target, format == kPixelFormatARGB8888 ? &key : nullptr))
            continue;
        if (format != header->format)
            continue;
        RefPointer<MemoryBitmapStream> out(new MemoryBitmapStream);
        RefPointer<BMPBitmapCodec> writer(new BMPBitmapCodec);
        writer->Attach(out.Get());
        writer->Encode(target);
    }
    // A target larger than the image whose rows run upward in memory, as a
    // bitmap stored bottom-up gives it.
    const uint32_t pitch = (width + 1) * 4;
    std::vector<uint8_t> pixels(size_t(pitch) * (height + 1));
    BitmapInfo upward;
    upward.pixels = pixels.data() + size_t(pitch) * height;
    upward.width = float(width + 1);
    upward.height = float(height + 1);
    upward.pitch = -int32_t(pitch);
    upward.format = kPixelFormatXRGB8888;
    codec->Decode(upward, nullptr);
}

} // namespace KOLVO
