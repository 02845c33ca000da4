// Storage benchmarks: generates the trees, reads every file of a tree through
// the storage tree, and times mounting a large archive. run.sh drives it.
#include "core/String.h"
#include "storage/File.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "storage/RootDirectory.h"
#include "storage/StorageRegistration.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace KOLVO;
namespace fs = std::filesystem;

namespace {

// Shared by sizes and file contents alike, and seeded with a constant, so each run draws the same
// sequence. Adding, removing or reordering a Draw call changes everything generated after it.
uint32_t g_state = 1;

// A linear congruential step that relies on unsigned wraparound at 32 bits. The result is bits 16
// to 30 of the state, so it lies in 0 to 32767; from the starting state 1 the state becomes
// 2745024 and the first result is 41.
uint32_t Draw()
{
    g_state = g_state * 214013u + 2531011u;
    return (g_state >> 16) & 0x7FFF;
}

void WriteBytes(const fs::path& path, uint64_t size)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(65536);
    // The block is filled once per file and repeated for longer ones, so a file costs 65536 draws
    // whatever its size.
    for (char& c : block)
        c = char(Draw());
    // The last piece may be short: 150000 bytes go out as 65536, 65536 and 18928. A size of 0
    // skips the loop and leaves an empty file.
    for (uint64_t left = size; left;) {
        uint64_t n = std::min<uint64_t>(left, block.size());
        out.write(block.data(), std::streamsize(n));
        left -= n;
    }
}

// About 2,000 files and 200 MB: mostly small files, some medium, a few large.
int Generate(const std::string& folder)
{
    uint64_t total = 0;
    int files = 0;
    for (int i = 0; i < 2000; ++i) {
        uint64_t size;
        // The rarer case must be tested first, since multiples of 200 are also multiples of 20. Of
        // the 2000 files, 10 get at least 8,000,000 bytes, 90 get 300,000 to 1,283,010, and the
        // other 1900 get 0 to 65,534.
        if (i % 200 == 0)
            size = 8000000 + uint64_t(Draw()) * 200;
        else if (i % 20 == 0)
            size = 300000 + uint64_t(Draw()) * 30;
        else
            size = uint64_t(Draw()) * 2;
        // File 41 lands in group1/set4. As 10 and 37 share no factor, the files spread over 370
        // folders.
        fs::path path = fs::path(folder) / ("group" + std::to_string(i % 10)) / ("set" + std::to_string(i % 37))
            / ("file" + std::to_string(i) + ".bin");
        WriteBytes(path, size);
        total += size;
        ++files;
    }
    std::printf("generated %d files, %.1f MB\n", files, double(total) / 1e6);
    return 0;
}

// Starts a new folder after every 500 entries: a count of 1200 fills dir0 and dir1 and puts 200
// files in dir2.
int GenerateMany(const std::string& folder, int count)
{
    for (int i = 0; i < count; ++i)
        WriteBytes(fs::path(folder) / ("dir" + std::to_string(i / 500)) / ("entry" + std::to_string(i) + ".txt"), 16);
    return 0;
}

// count small files side by side in one folder.
int GenerateFlat(const std::string& folder, int count)
{
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
        std::ofstream(fs::path(folder) / ("entry" + std::to_string(i) + ".txt"), std::ios::binary)
            << "sixteen bytes..\n";
    return 0;
}

RefPointer<Directory> Resolve(const std::string& native)
{
    String storage = NativeToStoragePath(ProgramRelativePath(String::FromUtf8(native)));
    return GetStorageRoot()->OpenDirectory(storage, false);
}

// Recurses depth first and returns the bytes read. The buffer is scratch space shared by all
// levels, and must not be empty, because its size is the step of the read loop.
uint64_t ReadAll(Directory& folder, std::vector<uint8_t>& buffer)
{
    uint64_t bytes = 0;
    BasicSet<Descriptor> entries;
    folder.Enumerate(u"*", entries);
    for (const Descriptor& entry : entries) {
        if (entry.IsDirectory()) {
            if (RefPointer<Directory> sub = folder.ChildDirectory(entry.name))
                bytes += ReadAll(*sub, buffer);
            continue;
        }
        // The way titles open their files: a path, then positioned reads.
        Path path(&folder, entry.name);
        RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
        if (!file)
            continue;
        uint64_t size = file->GetSize();
        // With a 1 MiB buffer, a file of 2,500,000 bytes takes two full reads and one of 402,848.
        for (uint64_t at = 0; at < size; at += buffer.size()) {
            uint64_t n = std::min<uint64_t>(size - at, buffer.size());
            if (!file->ReadAt(at, n, buffer.data(), nullptr))
                return 0;
            bytes += n;
        }
    }
    return bytes;
}

int ReadTree(const std::string& native)
{
    RefPointer<Directory> folder = Resolve(native);
    if (!folder) {
        std::fprintf(stderr, "bench_storage: %s: not found\n", native.c_str());
        return 1;
    }
    std::vector<uint8_t> buffer(1 << 20);
    uint64_t bytes = ReadAll(*folder, buffer);
    std::printf("read %.1f MB\n", double(bytes) / 1e6);
    // A tree that yields no bytes counts as a failure, just like a missing folder.
    return bytes ? 0 : 1;
}

// Mounts the archive and resolves one path inside it, from nothing, each round.
int Mount(const std::string& native, const std::string& inside, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        // Declared inside the loop so that no round starts from an already navigated path; it is
        // destroyed after the end time is taken.
        Path path;
        bool found = path.Navigate(NativeToStoragePath(ProgramRelativePath(String::FromUtf8(native + "/" + inside))))
            && path.IsFile();
        auto end = std::chrono::steady_clock::now();
        if (!found) {
            std::fprintf(stderr, "bench_storage: %s/%s: not found\n", native.c_str(), inside.c_str());
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Sorting puts the worst time last. With 20 rounds the median is element 10, the upper of the
    // two middle values. At least one round is needed.
    std::sort(times.begin(), times.end());
    std::printf("mount and resolve: median %.2f ms, worst %.2f ms over %d rounds\n", times[times.size() / 2],
        times.back(), rounds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before the read and mount commands, which go through the storage tree; the
    // generators write with the standard library alone.
    RegisterStorageFactories();
    if (args.size() == 2 && args[0] == "generate")
        return Generate(args[1]);
    if (args.size() == 3 && args[0] == "generate-many")
        return GenerateMany(args[1], std::stoi(args[2]));
    if (args.size() == 3 && args[0] == "generate-flat")
        return GenerateFlat(args[1], std::stoi(args[2]));
    if (args.size() == 2 && args[0] == "read")
        return ReadTree(args[1]);
    if (args.size() == 3 && args[0] == "mount")
        return Mount(args[1], args[2], 20);
    // Reached for an unknown command or a wrong number of arguments; status 2 keeps this apart
    // from the 1 of a failed run.
    std::fprintf(stderr,
        "usage: bench_storage generate DIR | generate-many DIR N | generate-flat DIR N | read DIR | mount "
        "ARCHIVE-AS-DIR PATH\n");
    return 2;
}
