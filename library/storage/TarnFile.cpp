/*
 * Ties the root chunk to the storage file: opening checks or creates the 18-byte header, and
 * reads, writes, moves and resizes of the chunks end here. OpenArchive has to succeed first, as
 * the other methods fail while m_file is null.
 */
#include "storage/TarnFile.h"

#include <cstring>

namespace KOLVO {

TarnFile::TarnFile()
    : Object()
{
    m_headerSize = kFileHeaderSize;
    m_size = kFileHeaderSize;
}

TarnFile::~TarnFile() = default;

bool TarnFile::OpenArchive(const Path& path, uint8_t mode, bool create)
{
    // Still held when the overload below locks the same object again, so the lock has to be
    // recursive.
    ObjectLock guard(*this);
    if (m_file)
        return false;
    RefPointer<File> file = path.OpenFile(mode, create);
    return file && OpenArchive(file.Get(), mode, create);
}

bool TarnFile::OpenArchive(File* file, uint8_t mode, bool create)
{
    ObjectLock guard(*this);
    if (m_file || !file)
        return false;
    RefPointer<File> held(file);
    uint64_t size = file->GetSize();
    if (create && size == 0) {
        // WriteHeader needs m_file and writes m_size and m_checksum, so they are set first; a
        // failure clears m_file again, which lets a later open pass the check at the top.
        m_file = held;
        m_mode = mode;
        m_size = kFileHeaderSize;
        m_checksum = 0;
        if (file->SetSize(kFileHeaderSize) && WriteHeader())
            return true;
        m_file = nullptr;
        return false;
    }
    uint8_t header[kFileHeaderSize];
    if (size < kFileHeaderSize || !file->ReadAt(0, kFileHeaderSize, header, nullptr))
        return false;
    // Bytes 0-3 hold the tag, 4-11 the size, 12-13 the version and 14-17 the checksum. The stored
    // size must equal the real one, so a file cut short or with bytes appended is turned away.
    if (std::memcmp(header, "TARN", 4) != 0 || GetBigEndian(header + 4, 8) != size
        || GetBigEndian(header + 12, 2) != kVersion)
        return false;
    m_file = held;
    m_mode = mode;
    m_size = size;
    m_checksum = uint32_t(GetBigEndian(header + 14, 4));
    return true;
}

bool TarnFile::WriteHeader()
{
    ObjectLock guard(*this);
    if (!m_file)
        return false;
    uint8_t header[kFileHeaderSize];
    std::memcpy(header, "TARN", 4);
    PutBigEndian(header + 4, m_size, 8);
    PutBigEndian(header + 12, kVersion, 2);
    PutBigEndian(header + 14, m_checksum, 4);
    return m_file->WriteAt(0, kFileHeaderSize, header, nullptr);
}

bool TarnFile::Resize(uint64_t newDataSize)
{
    ObjectLock guard(*this);
    if (!m_file || !m_file->SetSize(kFileHeaderSize + newDataSize))
        return false;
    // Taken from the file rather than the argument, so the header is written only when the file
    // really has the new length.
    m_size = m_file->GetSize();
    return m_size == kFileHeaderSize + newDataSize && WriteHeader();
}

bool TarnFile::MoveBytes(uint64_t from, uint64_t to, uint64_t count)
{
    return m_file && m_file->CopyRange(from, to, count);
}

bool TarnFile::ReadAbsolute(uint64_t position, uint64_t count, void* buffer, uint64_t* read)
{
    if (!m_file) {
        if (read)
            *read = 0;
        return false;
    }
    return m_file->ReadAt(position, count, buffer, read);
}

bool TarnFile::WriteAbsolute(uint64_t position, uint64_t count, const void* buffer, uint64_t* written)
{
    if (!m_file) {
        if (written)
            *written = 0;
        return false;
    }
    return m_file->WriteAt(position, count, buffer, written);
}

} // namespace KOLVO
