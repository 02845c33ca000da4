// Extracts an archive of arbitrary bytes into a folder planted with links to
// a folder beside it: nothing may crash, hang or leak, and nothing outside
// the target may change.
#include "core/Platform.h"
#include "storage/ConfinedFolder.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "storage/StorageRegistration.h"
#include "storage/TarnExtractor.h"
#include "storage/Volume.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace KOLVO;
namespace fs = std::filesystem;

namespace {

struct Scratch {
    Scratch()
        : path(Platform::TemporaryFolder() + "/kolvo-fuzz-extract-" + std::to_string(::getpid()))
    {
        fs::create_directories(path + "/outside");
        std::ofstream(path + "/outside/victim.txt") << "victim";
        RegisterStorageFactories();
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& Folder()
{
    static const Scratch scratch;
    return scratch.path;
}

// The names the seed archives use, each place held by a link outside.
void Plant(const std::string& target)
{
    std::error_code ignored;
    fs::remove_all(target, ignored);
    fs::create_directories(target + "/deep");
    fs::create_symlink("../outside/victim.txt", target + "/a.txt", ignored);
    fs::create_symlink("../outside/new.txt", target + "/b.txt", ignored);
    fs::create_symlink("../outside", target + "/sub", ignored);
    fs::create_symlink("../../outside", target + "/deep/inner", ignored);
    fs::create_hard_link(target + "/../outside/victim.txt", target + "/hard.txt", ignored);
}

bool OutsideIsAsItWas(const std::string& outside)
{
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(outside)) {
        (void)entry;
        ++entries;
    }
    std::ifstream in(outside + "/victim.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return entries == 1 && text == "victim";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = Folder();
    {
        std::ofstream out(folder + "/data.trn", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Path path;
    if (!path.Navigate(NativeToStoragePath(String::FromUtf8(folder + "/data/x"))))
        return 0;
    RefPointer<Directory> root = path.GetBase();
    if (!root->GetVolume())
        return 0;
    std::string target = folder + "/out";
    Plant(target);
    std::string problem;
    std::unique_ptr<ConfinedFolder> top = ConfinedFolder::Open(target, true, problem);
    if (!top)
        return 0;
    TarnExtractor extractor(target, nullptr);
    extractor.ExtractFolder(*root, *top, std::string());
    // The selection walk too, for the first names the archive holds.
    BasicSet<Descriptor> entries;
    root->Enumerate(u"*", entries);
    for (const Descriptor& entry : entries) {
        extractor.ExtractPath(*root, *top, entry.name.ToUtf8() + "/x");
        extractor.ExtractPath(*root, *top, entry.name.ToUtf8());
        break;
    }
    if (!OutsideIsAsItWas(folder + "/outside")) {
        std::fprintf(stderr, "extraction wrote outside its target\n");
        std::abort();
    }
    return 0;
}
