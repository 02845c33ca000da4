// Mounts a cue sheet of arbitrary text through an ordinary walk and reads
// every entry: nothing may crash, hang or leak. The input is the sheet's
// text up to its first zero byte; the bytes after it are "Disc.bin" beside
// it. Beside it also lie a second track's file, a sound file and a folder
// named like a track's file.
#include "support/ArchiveScratch.h"
#include "support/ReadTree.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

const std::string& Folder()
{
    static const Fuzzing::ArchiveScratch scratch("cue");
    static const std::string folder = [] {
        std::string sheets = scratch.Path() + "/sheets";
        std::filesystem::create_directories(sheets + "/Folder.bin");
        std::ofstream(sheets + "/Track 2.bin", std::ios::binary) << std::string(20 * 2352, '\0');
        std::ofstream(sheets + "/Sound.wav", std::ios::binary) << std::string(4 * 2352, '\0');
        return sheets;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = Folder();
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t text = end ? size_t(end - data) : size;
    {
        std::ofstream sheet(folder + "/Disc.cue", std::ios::binary | std::ios::trunc);
        sheet.write(reinterpret_cast<const char*>(data), std::streamsize(text));
        std::ofstream bin(folder + "/Disc.bin", std::ios::binary | std::ios::trunc);
        if (end)
            bin.write(reinterpret_cast<const char*>(end + 1), std::streamsize(size - text - 1));
    }
    Fuzzing::ReadDiscImage(folder + "/Disc.cue");
    return 0;
}
