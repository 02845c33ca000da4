/*
 * Supplies the tests with scratch folders, paths, whole-file reading and writing, and a way to run
 * built programs. RunProgram leaves the output in two files that ReadText can then fetch, usually
 * inside a TempFolder.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace KOLVO::Testing {

namespace {

// Tests of several programs run at once; each names its folders apart.
long ProcessNumber()
{
    // The first field of /proc/self/stat is the process id; it is read once and kept.
    static const long number = [] {
        std::ifstream stat("/proc/self/stat");
        long pid = 0;
        stat >> pid;
        return pid;
    }();
    return number;
}

} // namespace

TempFolder::TempFolder()
{
    static std::atomic<int> counter { 0 };
    fs::path base = fs::path(KOLVO_BINARY_DIR) / "test-scratch";
    fs::create_directories(base);
    // create_directory returns false without an error when the folder already exists, perhaps left
    // by an earlier process with the same number. The loop then tries the next counter value, so
    // t123-0 is followed by t123-1.
    for (;;) {
        fs::path candidate = base / ("t" + std::to_string(ProcessNumber()) + "-" + std::to_string(counter++));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            m_path = candidate.string();
            return;
        }
        if (error)
            throw std::runtime_error("cannot create scratch folder " + candidate.string());
    }
}

TempFolder::~TempFolder()
{
    // Taking the error code keeps remove_all from throwing file system errors out of a destructor.
    std::error_code error;
    fs::remove_all(m_path, error);
}

std::string SourcePath(const std::string& relative)
{
    return (fs::path(KOLVO_SOURCE_DIR) / relative).string();
}

std::string BinaryPath(const std::string& relative)
{
    return (fs::path(KOLVO_BINARY_DIR) / relative).string();
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as empty, so a test that must tell the two apart has to
    // check for existence.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const void* bytes, size_t count)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(count));
}

void WriteFile(const std::string& path, const std::string& text)
{
    WriteFile(path, text.data(), text.size());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    WriteFile(path, bytes.data(), bytes.size());
}

int RunProgram(const std::string& program, const std::string& arguments, const std::string& folder)
{
    std::string command
        = BinaryPath(program) + " " + arguments + " >'" + folder + "/out.txt' 2>'" + folder + "/err.txt'";
    int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: an exit with 1 arrives as 256 on Linux.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SmallPictureFile()
{
    // Headers of 14 and 40 bytes, then one grey pixel padded to 4 bytes.
    const unsigned char bytes[] = { 'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
        1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 128, 128, 0 };
    // The length is passed because the bytes contain zeros, where a plain C string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace KOLVO::Testing
