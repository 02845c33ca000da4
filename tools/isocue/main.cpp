// isocue: writes an ISO 9660 image as a cue sheet and its raw data track.
#include "RawSector.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

const char* const kUsageText = R"(Usage: isocue [--mode2] IMAGE.iso OUT.cue

Writes OUT.cue and, beside it, OUT.bin: the image as one data track of raw
2352-byte sectors (mode 1, or mode 2 form 1 with --mode2), with their error
detection and correction codes, as a disc copied sector by sector is kept.
)";

// A dot starts the extension only when it comes after the last slash: "disc/game.cue" gives
// "disc/game", while "v1.2/game" has no extension and comes back whole.
std::string Stem(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string LastName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Fail(const std::string& text)
{
    std::fprintf(stderr, "isocue: %s\n", text.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    RawSectorMode mode = RawSectorMode::Mode1;
    if (!arguments.empty() && arguments[0] == "--mode2") {
        mode = RawSectorMode::Mode2Form1;
        arguments.erase(arguments.begin());
    }
    // "--help" alone is a request and goes to standard output with status 0; other wrong arguments
    // get the same text on standard error with status 2.
    if (arguments.size() != 2 || arguments[0] == "--help") {
        std::fputs(kUsageText, arguments.size() == 1 && arguments[0] == "--help" ? stdout : stderr);
        return arguments.size() == 1 && arguments[0] == "--help" ? 0 : 2;
    }
    const std::string& iso = arguments[0];
    const std::string& cue = arguments[1];
    std::string bin = Stem(cue) + ".bin";

    FILE* in = std::fopen(iso.c_str(), "rb");
    if (!in)
        return Fail("cannot read " + iso + ": " + std::strerror(errno));
    FILE* out = std::fopen(bin.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return Fail("cannot write " + bin + ": " + std::strerror(errno));
    }
    std::vector<uint8_t> data(kCookedSectorSize), raw(kRawSectorSize);
    uint32_t sector = 0;
    bool written = true;
    for (;;) {
        // With items of one byte, got is a byte count, so a short last block is seen: 5000 bytes
        // come as 2048, 2048 and 904, the last padded with 1144 zeros, and make three raw sectors.
        size_t got = std::fread(data.data(), 1, data.size(), in);
        if (got == 0)
            break;
        // A last partial sector is padded, as a recorder would.
        std::memset(data.data() + got, 0, data.size() - got);
        MakeRawSector(mode, sector++, data.data(), raw.data());
        // After one failed write the && skips the later ones and the result stays false.
        written = written && std::fwrite(raw.data(), 1, raw.size(), out) == raw.size();
    }
    // The error flag belongs to the open stream, so it must be read before fclose.
    bool readFailed = std::ferror(in);
    std::fclose(in);
    // Closing may flush the last buffered bytes and fail, so fclose stands first and runs whatever
    // written holds.
    written = std::fclose(out) == 0 && written;
    if (readFailed)
        return Fail("cannot read " + iso);
    if (!written)
        return Fail("cannot write " + bin);

    // The sheet is opened last, so a failure on the data track returns before the sheet is
    // touched.
    FILE* sheet = std::fopen(cue.c_str(), "w");
    if (!sheet)
        return Fail("cannot write " + cue + ": " + std::strerror(errno));
    // The sheet names the track without its folder, since the two files lie side by side.
    std::fprintf(sheet, "FILE \"%s\" BINARY\n  TRACK 01 %s\n    INDEX 01 00:00:00\n", LastName(bin).c_str(),
        mode == RawSectorMode::Mode1 ? "MODE1/2352" : "MODE2/2352");
    if (std::fclose(sheet) != 0)
        return Fail("cannot write " + cue);
    return 0;
}
