#include "render/BitmapMask.h"

// Loads the bytes as a mask and queries points over it and just outside its
// edges; each query walks the compressed data up to its point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KOLVO::RefPointer<KOLVO::BitmapMask> mask(new KOLVO::BitmapMask);
    if (!mask->LoadBytes(data, size))
        return 0;
    KOLVO::Size extent = mask->GetSize();
    volatile unsigned sink = 0;
    const float fractions[] = { 0.0f, 0.3f, 0.5f, 0.9f };
    for (float fy : fractions)
        for (float fx : fractions)
            sink = sink + mask->GetPixel({ fx * extent.width, fy * extent.height });
    const KOLVO::Point edges[]
        = { { -1, 0 }, { 0, -1 }, { extent.width, 0 }, { 0, extent.height }, { extent.width - 1, extent.height - 1 } };
    for (KOLVO::Point point : edges)
        sink = sink + mask->GetPixel(point);
    // Every pixel of small masks.
    if (extent.width * extent.height <= 1024)
        for (float y = 0; y < extent.height; ++y)
            for (float x = 0; x < extent.width; ++x)
                sink = sink + mask->GetPixel({ x, y });
    return 0;
}
