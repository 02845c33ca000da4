// Decodes one file into a screen format and exits:
//   bench_codec_decode_once FILE [16|32] [--create-only]
// With --create-only it stops before decoding, having read the header and
// made (and cleared) the target as the bitmap factory does; timing both
// separates the codec's work from the bitmap's creation.
#include "BenchSupport.h"
#include "codecs/BitmapCodecFactory.h"
#include "storage/StorageRegistration.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    using namespace KOLVO;
    if (argc < 2)
        return 2;
    uint32_t format = argc > 2 && std::atoi(argv[2]) == 16 ? kPixelFormatRGB565 : kPixelFormatXRGB8888;
    if (!RegisterStorageFactories() || !RegisterBitmapCodecs())
        return 1;
    bool createOnly = argc > 3 && std::strcmp(argv[3], "--create-only") == 0;
    std::vector<uint8_t> pixels;
    if (!DecodeFile(StoragePathOf(argv[1]), format, pixels, !createOnly)) {
        std::fprintf(stderr, "cannot decode %s\n", argv[1]);
        return 1;
    }
    return 0;
}
