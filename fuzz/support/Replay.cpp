// Runs a fuzz target once over every file of the given folders or files, so
// the seed corpus and saved findings replay as ordinary tests.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int RunOne(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file())
                    count += RunOne(entry.path());
        } else if (std::filesystem::exists(path)) {
            count += RunOne(path);
        }
    }
    // An empty corpus still proves the target links and runs.
    static const uint8_t empty = 0;
    LLVMFuzzerTestOneInput(&empty, 0);
    std::printf("replayed %d inputs\n", count);
    return 0;
}
