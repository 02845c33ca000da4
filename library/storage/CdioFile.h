#pragma once

#include "storage/DiscEntry.h"
#include "storage/File.h"

namespace KOLVO {

class CdioVolume;

// An open file inside a mounted disc image, read-only: its entry and its
// own position. Bytes are read in place from the image's sectors. Owned by
// reference count; it holds its directory (and through it the volume) and
// shares the volume's lock.
class CdioFile : public File {
public:
    // The most sectors one read of the image asks for.
    static constexpr uint32_t kSectorsPerRead = 256;

    CdioFile(const String& name, Directory* parent, CdioVolume* volume, const DiscEntry* entry);
    ~CdioFile() override;

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    RefPointer<Volume> GetVolume() override;
    bool Read(uint64_t count, void* buffer, uint64_t* read) override;
    bool Write(uint64_t count, const void* buffer, uint64_t* written) override;
    bool SetSize(uint64_t size) override;
    uint64_t GetSize() override;
    bool Seek(uint64_t offset) override;
    uint64_t Tell() override;

private:
    // Reads count bytes at offset of one extent.
    bool ReadExtent(const DiscEntry::Extent& extent, uint64_t offset, uint64_t count, uint8_t* out);

    CdioVolume* m_volume;
    const DiscEntry* m_entry;
    uint64_t m_position { 0 };
};

} // namespace KOLVO
