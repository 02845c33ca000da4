// Mounts a disc image of arbitrary bytes through an ordinary walk and reads
// every entry: nothing may crash, hang or leak. The first byte picks the
// form: an .iso, or the data track of a cue sheet as raw mode-1 or mode-2
// sectors, cooked, or mode 2 without headers, alone or ahead of an audio
// track in its file or in a file of its own. The rest is the image from its
// first volume descriptor on, after the sixteen sectors of system area that
// no reader looks at.
#include "support/ArchiveScratch.h"
#include "support/ReadTree.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kRawSector = 2352;
constexpr size_t kSystemArea = 16 * kSector;

const std::string& Folder()
{
    static const Fuzzing::ArchiveScratch scratch("disc");
    return scratch.Path();
}

// The image's sectors as a raw track: sync, header and, for mode 2, the
// form-1 subheader around each sector's data. The readers never check the
// error codes, so they stay zero.
std::vector<uint8_t> RawTrack(const std::vector<uint8_t>& cooked, bool mode2)
{
    size_t sectors = (cooked.size() + kSector - 1) / kSector;
    std::vector<uint8_t> raw(sectors * kRawSector, 0);
    for (size_t i = 0; i < sectors; ++i) {
        uint8_t* sector = raw.data() + i * kRawSector;
        std::memset(sector + 1, 0xFF, 10);
        size_t address = i + 150;
        sector[12] = uint8_t((address / 4500) / 10 << 4 | (address / 4500) % 10);
        sector[13] = uint8_t((address / 75 % 60) / 10 << 4 | (address / 75 % 60) % 10);
        sector[14] = uint8_t((address % 75) / 10 << 4 | (address % 75) % 10);
        sector[15] = mode2 ? 2 : 1;
        size_t data = mode2 ? 24 : 16;
        if (mode2)
            sector[18] = sector[22] = 0x08;
        size_t count = std::min(kSector, cooked.size() - i * kSector);
        std::memcpy(sector + data, cooked.data() + i * kSector, count);
    }
    return raw;
}

std::vector<uint8_t> Headerless(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> sectors;
    for (size_t at = 0; at < raw.size(); at += kRawSector)
        sectors.insert(sectors.end(), raw.begin() + long(at + 16), raw.begin() + long(at + kRawSector));
    return sectors;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::trunc) << text;
}

// A sheet's time of a count of sectors.
std::string Time(size_t sectors)
{
    auto two = [](size_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return two(sectors / 4500) + ":" + two(sectors / 75 % 60) + ":" + two(sectors % 75);
}

// Lays the image out in its form; the name to open.
std::string LayOut(const std::string& folder, int form, const std::vector<uint8_t>& image)
{
    const std::string track = "FILE \"disc.bin\" BINARY\n  TRACK 01 ";
    const std::string start = "\n    INDEX 01 00:00:00\n";
    switch (form) {
    case 0:
        Write(folder + "/disc.iso", image);
        return "disc.iso";
    case 1:
    case 2:
        Write(folder + "/disc.bin", RawTrack(image, form == 2));
        WriteText(folder + "/disc.cue", track + (form == 2 ? "MODE2/2352" : "MODE1/2352") + start);
        break;
    case 3:
        Write(folder + "/disc.bin", image);
        WriteText(folder + "/disc.cue", track + "MODE1/2048" + start);
        break;
    case 4:
        Write(folder + "/disc.bin", Headerless(RawTrack(image, true)));
        WriteText(folder + "/disc.cue", track + "MODE2/2336" + start);
        break;
    case 5: {
        // Mixed mode: two seconds of silence and a second of sound follow.
        std::vector<uint8_t> bytes = RawTrack(image, false);
        size_t sectors = bytes.size() / kRawSector;
        bytes.resize(bytes.size() + 225 * kRawSector, 0);
        Write(folder + "/disc.bin", bytes);
        WriteText(folder + "/disc.cue",
            track + "MODE1/2352" + start + "  TRACK 02 AUDIO\n    INDEX 00 " + Time(sectors) + "\n    INDEX 01 "
                + Time(sectors + 150) + "\n");
        break;
    }
    default:
        Write(folder + "/Disc (Track 1).bin", RawTrack(image, false));
        Write(folder + "/Disc (Track 2).bin", std::vector<uint8_t>(225 * kRawSector, 0));
        WriteText(folder + "/disc.cue",
            "FILE \"disc (track 1).bin\" BINARY\n  TRACK 01 MODE1/2352" + start
                + "FILE \"DISC (TRACK 2).BIN\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                  "    INDEX 01 00:02:00\n");
        break;
    }
    return "disc.cue";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string& folder = Folder();
    int form = data[0] % 7;
    std::vector<uint8_t> image(kSystemArea, 0);
    image.insert(image.end(), data + 1, data + size);
    // Seeds keep no trailing zeros; the image ends with a whole sector.
    image.resize((image.size() + kSector - 1) / kSector * kSector, 0);
    Fuzzing::ReadDiscImage(folder + "/" + LayOut(folder, form, image));
    return 0;
}
