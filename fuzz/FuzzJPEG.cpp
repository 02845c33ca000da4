/*
 * Runs the fuzzer's bytes through the JPEG codec using the shared FuzzCodec template.
 */
#include "codecs/JPEGBitmapCodec.h"
#include "support/FuzzCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KOLVO::FuzzCodec<KOLVO::JPEGBitmapCodec>(data, size);
    return 0;
}
