// Mounts a disc image of arbitrary bytes through an ordinary walk and reads
// every entry: nothing may crash, hang or leak. The first byte picks the
// form (an .iso, or the raw mode-1 or mode-2 track of a .cue/.bin pair); the
// rest is the image from its first volume descriptor on, after the sixteen
// sectors of system area that no reader looks at.
#include "storage/File.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "storage/RootDirectory.h"
#include "storage/Volume.h"
#include "support/ArchiveScratch.h"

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

void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void Walk(Directory& folder, int depth)
{
    if (depth > 70)
        return;
    BasicSet<Descriptor> entries;
    folder.Enumerate(u"*", entries);
    std::vector<uint8_t> buffer(5000);
    for (const Descriptor& entry : entries) {
        uint8_t flags = 0;
        folder.GetChildAttributes(entry.name, flags);
        if (entry.IsDirectory()) {
            if (RefPointer<Directory> sub = folder.ChildDirectory(entry.name))
                Walk(*sub, depth + 1);
            continue;
        }
        RefPointer<File> file = folder.OpenChildFile(entry.name, kOpenRead | kOpenShareRead, false);
        if (!file)
            continue;
        uint64_t size = file->GetSize();
        for (uint64_t at = 0; at < size && at < (1 << 20); at += buffer.size() - 3)
            file->ReadAt(at, buffer.size(), buffer.data(), nullptr);
        file->Seek(size);
        file->Read(1, buffer.data(), nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string& folder = Folder();
    int form = data[0] % 3;
    std::vector<uint8_t> image(kSystemArea, 0);
    image.insert(image.end(), data + 1, data + size);
    // Seeds keep no trailing zeros; the image ends with a whole sector.
    image.resize((image.size() + kSector - 1) / kSector * kSector, 0);
    std::string name;
    if (form == 0) {
        name = "disc.iso";
        Write(folder + "/" + name, image);
    } else {
        name = "disc.cue";
        Write(folder + "/disc.bin", RawTrack(image, form == 2));
        std::ofstream sheet(folder + "/disc.cue", std::ios::trunc);
        sheet << "FILE \"disc.bin\" BINARY\n  TRACK 01 " << (form == 2 ? "MODE2/2352" : "MODE1/2352")
              << "\n    INDEX 01 00:00:00\n";
    }
    RefPointer<RootDirectory> root = GetStorageRoot();
    RefPointer<Directory> disc = root->OpenDirectory(NativeToStoragePath(String::FromUtf8(folder + "/" + name)), false);
    if (!disc || !disc->GetVolume())
        return 0;
    disc->GetVolume()->GetLabel();
    Walk(*disc, 0);
    disc->GetVolume()->Verify();
    return 0;
}
