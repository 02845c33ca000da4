#pragma once

#include "core/ByteString.h"
#include "core/String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The runtime's narrow seam to the operating system for the core library.
// Native paths are UTF-8 texts; everything above the core reaches files
// through the storage tree instead.
namespace KOLVO::Platform {

// The code page 8-bit texts default to (1252, the original's usual ANSI page).
uint32_t SystemCodePage();
// Code page conversions (iconv); unmappable units become '?' and unmappable
// bytes keep their value.
ByteString EncodeCodePage(const char16_t* text, uint32_t count, uint32_t codePage);
String DecodeCodePage(const char* bytes, uint32_t count, uint32_t codePage);

// The special folders, absolute and without a trailing separator.
std::string ProgramFolder();
std::string TemporaryFolder();
std::string ApplicationDataFolder();
std::string DocumentsFolder();
std::string PicturesFolder();
std::string WorkingFolder();
// Replaces the application-data folder (the player's --data-dir).
void SetApplicationDataOverride(const std::string& folder);

std::optional<std::string> GetEnvironment(const char* name);

// The debugger output of the original: standard error here.
void DebugOutput(std::string_view text);

bool IsFolder(const std::string& path);

// Whether a Wayland compositor could be reached at all: its socket lies in
// the runtime folder (XDG_RUNTIME_DIR), unless WAYLAND_DISPLAY names it by
// an absolute path. Without either, the window system is X11's alone, and
// asking the Wayland library only makes it complain on standard error.
bool WaylandReachable();
bool MakeFolders(const std::string& path);

// A file opened for writing, replacing any earlier file of the same name.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Null when the file cannot be made, and then the system's reason.
    static std::unique_ptr<OutputFile> Create(const std::string& path, std::string* reason = nullptr);
    // False when a byte could not be written, and then the system's reason.
    virtual bool Write(const void* bytes, size_t count, std::string* reason = nullptr) = 0;
    // Writes over bytes already written, leaving the end where it is.
    virtual bool WriteAt(uint64_t offset, const void* bytes, size_t count) = 0;
    virtual void Flush() = 0;
};

} // namespace KOLVO::Platform
