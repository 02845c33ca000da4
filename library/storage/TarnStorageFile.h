#pragma once

#include "storage/File.h"
#include "storage/MonolithTree.h"
#include "storage/TarnChunk.h"

namespace KOLVO {

class TarnStorageDirectory;
class TarnStorageVolume;

// An open file inside a mounted archive: its entry, its data chunk, its open
// mode and its own position. Owned by reference count; it holds its chunk
// and its directory (and through it the volume), and counts itself in its
// entry's open handles while it lives.
class TarnStorageFile : public File {
public:
    TarnStorageFile(const String& name, TarnStorageDirectory* parent, TarnStorageVolume* volume,
        MonolithTreeFile* entry, TarnChunk* chunk, uint8_t mode);
    ~TarnStorageFile() override;

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    RefPointer<Volume> GetVolume() override;
    bool Read(uint64_t count, void* buffer, uint64_t* read) override;
    bool ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read) override;
    bool Write(uint64_t count, const void* buffer, uint64_t* written) override;
    bool WriteAt(uint64_t offset, uint64_t count, const void* buffer, uint64_t* written) override;
    bool SetSize(uint64_t size) override;
    uint64_t GetSize() override;
    bool Seek(uint64_t offset) override;
    uint64_t Tell() override;

private:
    TarnStorageVolume* m_volume;
    MonolithTreeFile* m_entry;
    RefPointer<TarnChunk> m_chunk;
    uint8_t m_mode;
    uint64_t m_position { 0 };
};

} // namespace KOLVO
