// Extracts an archive of arbitrary bytes into a folder planted with links to
// a folder beside it: nothing may crash, hang or leak, and nothing outside
// the target may change.
#include "support/ArchiveScratch.h"

#include "storage/ConfinedFolder.h"
#include "storage/TarnExtractor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace KOLVO;
namespace fs = std::filesystem;

namespace {

const Fuzzing::ArchiveScratch& Scratch()
{
    static const Fuzzing::ArchiveScratch scratch("extract");
    std::filesystem::create_directories(scratch.Path() + "/outside");
    if (!std::filesystem::exists(scratch.Path() + "/outside/victim.txt"))
        std::ofstream(scratch.Path() + "/outside/victim.txt") << "victim";
    return scratch;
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
    const std::string& folder = Scratch().Path();
    RefPointer<Directory> root = Scratch().Mount(data, size);
    if (!root)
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
