/*
 * Passes reads, writes and resizes of an open archive file on to its data chunk, while the
 * metadata entry keeps the size that offsets are checked against. WriteAt and SetSize must
 * therefore bring a changed chunk size back into the entry and save the tree. Read and Write are
 * ReadAt and WriteAt at m_position, which the positioned calls move as well.
 */
#include "storage/TarnStorageFile.h"

#include "storage/TarnStorageDirectory.h"
#include "storage/TarnStorageVolume.h"

namespace KOLVO {

TarnStorageFile::TarnStorageFile(const String& name, TarnStorageDirectory* parent, TarnStorageVolume* volume,
    MonolithTreeFile* entry, TarnChunk* chunk, uint8_t mode)
    : Object(parent)
    , File(name, parent)
    , m_volume(volume)
    , m_entry(entry)
    , m_chunk(chunk)
    , m_mode(mode)
{
    // Retained before counting, so the entry outlives the counters this handle has to take back;
    // the destructor tests the same mode bits.
    m_entry->Retain();
    ++m_entry->openCount;
    if (mode & kOpenRead)
        ++m_entry->readers;
    if (mode & kOpenWrite)
        ++m_entry->writers;
    if (!(mode & kOpenShareRead))
        ++m_entry->exclusiveReaders;
    if (!(mode & kOpenShareWrite))
        ++m_entry->exclusiveWriters;
}

TarnStorageFile::~TarnStorageFile()
{
    --m_entry->openCount;
    if (m_mode & kOpenRead)
        --m_entry->readers;
    if (m_mode & kOpenWrite)
        --m_entry->writers;
    if (!(m_mode & kOpenShareRead))
        --m_entry->exclusiveReaders;
    if (!(m_mode & kOpenShareWrite))
        --m_entry->exclusiveWriters;
    // Comes last, since the counters above live in the entry.
    m_entry->Release();
}

void TarnStorageFile::GetAttributes(uint8_t& flags)
{
    ObjectLock guard(*this);
    flags = uint8_t((flags & ~kAttributeMask) | m_volume->Mask(m_entry->attributes));
}

void TarnStorageFile::GetTimes(Times& times)
{
    ObjectLock guard(*this);
    times = m_entry->times;
}

RefPointer<Volume> TarnStorageFile::GetVolume()
{
    return RefPointer<Volume>(m_volume);
}

bool TarnStorageFile::ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read)
{
    ObjectLock guard(*this);
    uint64_t done = 0;
    bool ok = (m_mode & kOpenRead) && !m_entry->IsDetached() && offset <= m_entry->dataSize
        && m_chunk->ReadData(offset, count, buffer, &done);
    if (read)
        *read = done;
    // Moves after a failed or short read too: 30 bytes read at offset 100 leave 130. A refused
    // mode or an offset past the end leaves it alone.
    if ((m_mode & kOpenRead) && offset <= m_entry->dataSize)
        m_position = offset + done;
    return ok;
}

bool TarnStorageFile::Read(uint64_t count, void* buffer, uint64_t* read)
{
    // Held across ReadAt, which locks again, so that two readers of one handle cannot start from
    // the same position.
    ObjectLock guard(*this);
    return ReadAt(m_position, count, buffer, read);
}

bool TarnStorageFile::WriteAt(uint64_t offset, uint64_t count, const void* buffer, uint64_t* written)
{
    ObjectLock guard(*this);
    if (written)
        *written = 0;
    // An offset equal to the size appends; one beyond it is refused, so a write leaves no gap.
    if (!(m_mode & kOpenWrite) || m_entry->IsDetached() || offset > m_entry->dataSize)
        return false;
    uint64_t before = m_chunk->DataSize();
    uint64_t done = 0;
    bool ok = m_chunk->WriteData(offset, count, buffer, &done);
    if (written)
        *written = done;
    m_position = offset + done;
    // With size 100, 20 bytes written at 90 give 110 and a saved tree, while 10 bytes at 0 save
    // nothing. SaveTree stands before ok so that a partly failed write still records its new size.
    if (m_chunk->DataSize() != before) {
        m_entry->dataSize = m_chunk->DataSize();
        ok = m_entry->SaveTree() && ok;
    }
    return ok && done == count;
}

bool TarnStorageFile::Write(uint64_t count, const void* buffer, uint64_t* written)
{
    ObjectLock guard(*this);
    return WriteAt(m_position, count, buffer, written);
}

bool TarnStorageFile::SetSize(uint64_t size)
{
    ObjectLock guard(*this);
    if (!(m_mode & kOpenWrite) || m_entry->IsDetached() || !m_chunk->SetDataSize(size))
        return false;
    m_entry->dataSize = size;
    // Shrinking to 50 pulls a position of 80 back to 50; growing leaves it.
    if (m_position > size)
        m_position = size;
    return m_entry->SaveTree();
}

uint64_t TarnStorageFile::GetSize()
{
    ObjectLock guard(*this);
    return m_entry->dataSize;
}

bool TarnStorageFile::Seek(uint64_t offset)
{
    ObjectLock guard(*this);
    if (offset > m_entry->dataSize)
        return false;
    m_position = offset;
    return true;
}

uint64_t TarnStorageFile::Tell()
{
    ObjectLock guard(*this);
    return m_position;
}

} // namespace KOLVO
