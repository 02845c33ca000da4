// Loads and parses a generated 4 MB script through the storage tree and
// compares it with the INI reader of the system parsing a file of the same
// size and shape. Prints the median of each and their ratio.
#include "core/Platform.h"
#include "script/Script.h"
#include "storage/Path.h"
#include "storage/StorageRegistration.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ini.h>
#include <memory>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

constexpr int kSections = 20000;
constexpr int kRounds = 21;

// One section of a title's script: lists, quotes, nested calls and the
// three kinds of comment. With ini set, the comments are INI comments.
std::string Section(int i, bool ini)
{
    std::string n = std::to_string(i);
    std::string out;
    out += "[Button" + n + "]\n";
    out += "Class = ButtonControl" + std::string(ini ? " ; " : " // ") + "button\n";
    out += "Position = " + std::to_string(i % 640) + ", " + std::to_string(i % 480) + "\n";
    out += "Image = \"B" + n + ".bmp\", \"B" + n + "d.bmp\"\n";
    out += "OnMessage = Clicked(Go), Message(Menu(Show), (Done))\n";
    out += "Attribute = Label(\"Go, now\"), Size(64, 32)\n";
    out += std::string("Text = ") + (ini ? "" : "/* t */ ") + "Title(M.loc())\n";
    return out;
}

std::string Generate(const std::string& path, bool ini)
{
    std::string text;
    text.reserve(5 << 20);
    for (int i = 0; i < kSections; ++i)
        text += Section(i, ini);
    std::ofstream(path, std::ios::binary) << text;
    return text;
}

// Times one run alone; what it made is freed outside the timing.
template<class T, class F>
double Milliseconds(F&& run)
{
    auto result = std::make_unique<T>();
    auto start = std::chrono::steady_clock::now();
    run(*result);
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Keeps every entry, as the script loader keeps every key.
int KeepEntry(void* user, const char* section, const char* name, const char* value)
{
    static_cast<std::vector<std::array<std::string, 3>>*>(user)->push_back({ section, name, value });
    return 1;
}

int CountEntry(void* user, const char*, const char*, const char*)
{
    ++*static_cast<size_t*>(user);
    return 1;
}

} // namespace

int main()
{
    if (!RegisterStorageFactories()) {
        std::fprintf(stderr, "storage did not start\n");
        return 1;
    }
    std::string folder = Platform::TemporaryFolder();
    std::string scriptPath = folder + "/kolvo-bench-script.ini";
    std::string iniPath = folder + "/kolvo-bench-plain.ini";
    size_t scriptSize = Generate(scriptPath, false).size();
    size_t iniSize = Generate(iniPath, true).size();

    Path path;
    if (!path.Navigate(String::FromUtf8("file" + scriptPath))) {
        std::fprintf(stderr, "cannot reach %s\n", scriptPath.c_str());
        return 1;
    }
    // The three are interleaved round by round, so that a busy machine
    // slows them alike.
    size_t keys = 0, entries = 0;
    using Entries = std::vector<std::array<std::string, 3>>;
    std::vector<double> scriptTimes, keepTimes, countTimes;
    for (int round = 0; round < kRounds; ++round) {
        scriptTimes.push_back(Milliseconds<Script>([&](Script& script) {
            if (!script.Load(path, true))
                std::fprintf(stderr, "load failed\n");
            keys = 0;
            for (const Script::Section* section : script.Sections())
                keys += section->keys.size();
        }));
        keepTimes.push_back(Milliseconds<Entries>([&](Entries& kept) {
            ini_parse(iniPath.c_str(), KeepEntry, &kept);
            entries = kept.size();
        }));
        countTimes.push_back(
            Milliseconds<size_t>([&](size_t& count) { ini_parse(iniPath.c_str(), CountEntry, &count); }));
    }
    double ours = Median(scriptTimes), keeping = Median(keepTimes), counting = Median(countTimes);
    std::printf("script: %zu bytes, %d sections, %zu keys: %.2f ms (median of %d)\n", scriptSize, kSections, keys, ours,
        kRounds);
    std::printf(
        "ini:    %zu bytes, %zu entries kept: %.2f ms; only counted: %.2f ms\n", iniSize, entries, keeping, counting);
    std::printf("ratio script / ini keeping entries: %.2f\n", ours / keeping);
    std::printf("ratio script / ini counting only:   %.2f\n", ours / counting);
    std::remove(scriptPath.c_str());
    std::remove(iniPath.c_str());
    return ours / counting <= 3.0 ? 0 : 2;
}
