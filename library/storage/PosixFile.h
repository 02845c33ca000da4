#pragma once

#include "storage/File.h"

#include <string>

namespace KOLVO {

// An open native file. Owned by reference count; it closes its descriptor
// when the last reference goes. Opening without sharing reading or writing
// takes an exclusive advisory lock, opening with sharing a shared one, so
// another process (or another open of the same file) that would break the
// sharing is refused, as the original's sharing modes refused it.
class PosixFile : public File {
public:
    // Opens the native path; null when it cannot be opened.
    static RefPointer<PosixFile> Open(
        const String& name, Directory* parent, const std::string& nativePath, uint8_t mode, bool create);
    ~PosixFile() override;

    const std::string& NativePath() const { return m_native; }

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    bool Read(uint64_t count, void* buffer, uint64_t* read) override;
    // A positioned read without asking the size first; it leaves the
    // position after what was read, as a seek and a read do.
    bool ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read) override;
    bool Write(uint64_t count, const void* buffer, uint64_t* written) override;
    bool SetSize(uint64_t size) override;
    uint64_t GetSize() override;
    bool Seek(uint64_t offset) override;
    uint64_t Tell() override;

private:
    PosixFile(const String& name, Directory* parent, const std::string& nativePath, int descriptor);

    std::string m_native;
    int m_descriptor;
};

// Attribute byte and times of a native entry; false when it does not exist.
bool NativeAttributes(const std::string& path, uint8_t& flags);
bool NativeTimes(const std::string& path, DirectoryElement::Times& times);

} // namespace KOLVO
