#pragma once

#include "storage/File.h"
#include "storage/Path.h"
#include "storage/TarnChunk.h"

namespace KOLVO {

// The root chunk of an archive: the 18-byte file header ("TARN", the total
// size, the version 1, the checksum of the top-level chunks' headers) and
// the storage file through which every byte is read and written. Owned by
// reference count; its chunks and the volume mounted on it hold it.
class TarnFile : public TarnChunk {
public:
    static constexpr uint32_t kFileHeaderSize = 18;
    static constexpr uint16_t kVersion = 1;

    TarnFile();
    ~TarnFile() override;

    // Opens the archive at path; with create, an empty file gets a new
    // header. Fails when a file is already held or the header is wrong.
    bool OpenArchive(const Path& path, uint8_t mode, bool create);
    // The same on a file that is already open.
    bool OpenArchive(File* file, uint8_t mode, bool create);

    File* StorageFile() const { return m_file.Get(); }
    uint8_t Mode() const { return m_mode; }

    bool WriteHeader() override;
    bool Resize(uint64_t newDataSize) override;
    bool MoveBytes(uint64_t from, uint64_t to, uint64_t count) override;
    bool ReadAbsolute(uint64_t position, uint64_t count, void* buffer, uint64_t* read) override;
    bool WriteAbsolute(uint64_t position, uint64_t count, const void* buffer, uint64_t* written) override;

private:
    RefPointer<File> m_file;
    uint8_t m_mode { 0 };
};

// Big-endian encoding of the headers.
void PutBigEndian(uint8_t* out, uint64_t value, int bytes);
uint64_t GetBigEndian(const uint8_t* in, int bytes);

} // namespace KOLVO
