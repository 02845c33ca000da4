#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO::Testing {

// A fresh folder below the build tree, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// An absolute path below the source tree.
std::string SourcePath(const std::string& relative);
// An absolute path below the build tree.
std::string BinaryPath(const std::string& relative);

// Runs a program of the build (such as "bin/trn") with the arguments, as
// a shell reads them, writing its standard output and error to "out.txt"
// and "err.txt" in the folder. Its exit status; -1 when it did not exit.
int RunProgram(const std::string& program, const std::string& arguments, const std::string& folder);

// A 1 x 1 BMP that loads, for titles whose pictures only need to be there.
std::string SmallPictureFile();

std::vector<uint8_t> ReadFile(const std::string& path);
std::string ReadText(const std::string& path);
void WriteFile(const std::string& path, const void* bytes, size_t count);
void WriteFile(const std::string& path, const std::string& text);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace KOLVO::Testing
