// Times decoding pictures into the two screen formats through our codecs and
// through SDL2_image's IMG_Load plus SDL_ConvertSurfaceFormat, interleaved in
// one run, and prints the median times and their ratio. JPEG files are also
// timed against the JPEG library alone decoding them into rows of red, green
// and blue, the work djpeg does before writing its output; there our decode
// writes into a target made beforehand, as a bitmap's pixels are.
//   bench_codec_decode FILE...
#include "BenchSupport.h"
#include "codecs/BitmapCodecFactory.h"
#include "codecs/PixelLayout.h"
#include "storage/StorageRegistration.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <jpeglib.h>
#include <string>

namespace {

double Seconds(const std::function<bool()>& run)
{
    auto start = std::chrono::steady_clock::now();
    if (!run())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool IsJPEG(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
}

// The library's own decode of a file read whole, with its default settings
// and the standard error manager, a row at a time into one row buffer.
bool LibraryDecode(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(size_t(info.output_width) * info.output_components);
    while (ok && info.output_scanline < info.output_height) {
        JSAMPROW rows[] = { row.data() };
        ok = jpeg_read_scanlines(&info, rows, 1) == 1;
    }
    if (ok)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace KOLVO;
    if (!RegisterStorageFactories() || !RegisterBitmapCodecs())
        return 1;
    IMG_Init(IMG_INIT_JPG);
    struct Screen {
        const char* name;
        uint32_t ours;
        uint32_t sdl;
    };
    const Screen screens[] = { { "RGB565", kPixelFormatRGB565, SDL_PIXELFORMAT_RGB565 },
        { "XRGB8888", kPixelFormatXRGB8888, SDL_PIXELFORMAT_RGB888 } };
    // "--path NAME" first converts on that instruction set (plain, SSE2, AVX2).
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--path") == 0) {
        const SimdPath paths[] = { SimdPath::Plain, SimdPath::SSE2, SimdPath::AVX2 };
        bool chosen = false;
        for (SimdPath path : paths)
            if (std::strcmp(argv[2], SimdPathName(path)) == 0)
                chosen = UseConversionPath(path);
        if (!chosen) {
            std::fprintf(stderr, "bench_codec_decode: no conversion path %s here\n", argv[2]);
            return 2;
        }
        first = 3;
    }
    std::printf("conversions: %s\n", first == 3 ? argv[2] : SimdPathName(FastestSimdPath()));
    const int rounds = 41;
    std::printf("%-28s %-9s %10s %10s %7s\n", "file", "format", "ours ms", "SDL ms", "ratio");
    for (int i = first; i < argc; ++i) {
        Path path = StoragePathOf(argv[i]);
        for (const Screen& screen : screens) {
            std::vector<double> ours, sdl;
            std::vector<uint8_t> pixels;
            for (int round = 0; round < rounds; ++round) {
                ours.push_back(Seconds([&] { return DecodeFile(path, screen.ours, pixels); }));
                sdl.push_back(Seconds([&] {
                    SDL_Surface* loaded = IMG_Load(argv[i]);
                    if (!loaded)
                        return false;
                    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, screen.sdl, 0);
                    SDL_FreeSurface(loaded);
                    SDL_FreeSurface(converted);
                    return converted != nullptr;
                }));
            }
            double a = Median(ours), b = Median(sdl);
            if (a < 0 || b < 0) {
                std::printf("%-28s %-9s failed (%s)\n", argv[i], screen.name, a < 0 ? "ours" : IMG_GetError());
                continue;
            }
            const char* name = std::strrchr(argv[i], '/') ? std::strrchr(argv[i], '/') + 1 : argv[i];
            std::printf("%-28s %-9s %10.3f %10.3f %7.2f\n", name, screen.name, a * 1e3, b * 1e3, a / b);
        }
    }
    std::printf("\n%-28s %-9s %10s %10s %7s\n", "file", "format", "ours ms", "libjpeg ms", "ratio");
    for (int i = first; i < argc; ++i) {
        if (!IsJPEG(argv[i]))
            continue;
        Path path = StoragePathOf(argv[i]);
        for (const Screen& screen : screens) {
            std::vector<double> ours, library;
            std::vector<uint8_t> pixels;
            RefPointer<BitmapCodec> codec = CodecOf(path);
            if (!codec)
                continue;
            BitmapInfo target = MakeTarget(
                uint32_t(codec->GetHeader()->width), uint32_t(codec->GetHeader()->height), screen.ours, pixels);
            for (int round = 0; round < rounds; ++round) {
                ours.push_back(Seconds([&] { return DecodeFileInto(path, target); }));
                library.push_back(Seconds([&] { return LibraryDecode(argv[i]); }));
            }
            double a = Median(ours), b = Median(library);
            const char* name = std::strrchr(argv[i], '/') ? std::strrchr(argv[i], '/') + 1 : argv[i];
            if (a < 0 || b < 0)
                std::printf("%-28s %-9s failed\n", name, screen.name);
            else
                std::printf("%-28s %-9s %10.3f %10.3f %7.2f\n", name, screen.name, a * 1e3, b * 1e3, a / b);
        }
    }
    IMG_Quit();
    return 0;
}
