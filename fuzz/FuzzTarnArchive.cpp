// Mounts an archive of arbitrary bytes through an ordinary walk, reads every
// entry, then changes it a little: nothing may crash, hang or leak.
#include "support/ArchiveScratch.h"
#include "support/ReadTree.h"

#include "storage/File.h"
#include "storage/Volume.h"

#include <cstdint>

using namespace KOLVO;

namespace {

const Fuzzing::ArchiveScratch& Scratch()
{
    static const Fuzzing::ArchiveScratch scratch("tarn");
    return scratch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RefPointer<Directory> root = Scratch().Mount(data, size);
    if (!root)
        return 0;
    Fuzzing::ReadTree(*root, 8);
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
