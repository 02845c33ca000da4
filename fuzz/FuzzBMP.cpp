/*
 * Runs the fuzzer's bytes through the BMP codec using the shared FuzzCodec template.
 */
#include "codecs/BMPBitmapCodec.h"
#include "support/FuzzCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KOLVO::FuzzCodec<KOLVO::BMPBitmapCodec>(data, size);
    return 0;
}
