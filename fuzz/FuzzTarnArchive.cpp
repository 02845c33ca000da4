// Mounts an archive of arbitrary bytes through an ordinary walk, reads every
// entry, then changes it a little: nothing may crash, hang or leak.
#include "support/ArchiveScratch.h"

#include "storage/File.h"
#include "storage/Volume.h"

#include <cstdint>
#include <vector>

using namespace KOLVO;

namespace {

const Fuzzing::ArchiveScratch& Scratch()
{
    static const Fuzzing::ArchiveScratch scratch("tarn");
    return scratch;
}

void Walk(Directory& folder, int depth)
{
    if (depth > 8)
        return;
    BasicSet<Descriptor> entries;
    folder.Enumerate(u"*", entries);
    std::vector<uint8_t> buffer(4096);
    for (const Descriptor& entry : entries) {
        uint8_t flags = 0;
        folder.GetChildAttributes(entry.name, flags);
        DirectoryElement::Times times;
        folder.GetChildTimes(entry.name, times);
        if (entry.IsDirectory()) {
            if (RefPointer<Directory> sub = folder.ChildDirectory(entry.name))
                Walk(*sub, depth + 1);
            continue;
        }
        RefPointer<File> file = folder.OpenChildFile(entry.name, kOpenRead | kOpenShareRead, false);
        if (!file)
            continue;
        uint64_t size = file->GetSize();
        for (uint64_t at = 0; at < size && at < (1 << 20); at += buffer.size())
            file->ReadAt(at, buffer.size(), buffer.data(), nullptr);
        file->Seek(size);
        file->Read(1, buffer.data(), nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RefPointer<Directory> root = Scratch().Mount(data, size);
    if (!root)
        return 0;
    Walk(*root, 0);
    root->GetVolume()->Verify();
    // Changes go through the damaged structure too.
    if (RefPointer<File> made = root->OpenChildFile(u"fuzz.new", kOpenRead | kOpenWrite, true)) {
        made->Write(5, "fuzz!", nullptr);
        made->SetSize(2);
    }
    root->MakeDirectory(u"fuzz.dir");
    BasicSet<Descriptor> entries;
    root->Enumerate(u"*", entries);
    if (!entries.empty())
        root->Remove(entries.begin()->name, true);
    return 0;
}
