/*
 * Passes each stream call on to the held storage file with offset and count unchanged; without a
 * file the size is 0 and reads, writes and resizes answer false.
 */
#include "codecs/FileBitmapStream.h"

namespace KOLVO {

FileBitmapStream::FileBitmapStream(File* file)
    : m_file(file)
{
}

uint64_t FileBitmapStream::GetSize()
{
    return m_file ? m_file->GetSize() : 0;
}

bool FileBitmapStream::ReadAt(uint64_t offset, uint64_t count, void* buffer)
{
    return m_file && m_file->ReadAt(offset, count, buffer, nullptr);
}

bool FileBitmapStream::WriteAt(uint64_t offset, uint64_t count, const void* buffer)
{
    return m_file && m_file->WriteAt(offset, count, buffer, nullptr);
}

bool FileBitmapStream::SetSize(uint64_t size)
{
    return m_file && m_file->SetSize(size);
}

} // namespace KOLVO
