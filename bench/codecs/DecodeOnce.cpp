// Decodes one file into a screen format and exits: bench_codec_decode_once
// FILE [16|32].
#include "BenchSupport.h"
#include "codecs/BitmapCodecFactory.h"
#include "storage/StorageRegistration.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace KOLVO;
    if (argc < 2)
        return 2;
    uint32_t format = argc > 2 && std::atoi(argv[2]) == 16 ? kPixelFormatRGB565 : kPixelFormatXRGB8888;
    if (!RegisterStorageFactories() || !RegisterBitmapCodecs())
        return 1;
    std::vector<uint8_t> pixels;
    if (!DecodeFile(StoragePathOf(argv[1]), format, pixels)) {
        std::fprintf(stderr, "cannot decode %s\n", argv[1]);
        return 1;
    }
    return 0;
}
