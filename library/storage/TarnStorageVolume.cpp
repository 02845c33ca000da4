/*
 * Mounts an archive as a volume: Mount reads the information, tree and directory chunks below the
 * volume chunk, or lays them out in an archive that has no volume chunk yet. The root directory is
 * built last from the tree's root entry and the directory chunk, so m_root is set only once the
 * rest has succeeded. Access rights come from the mode in which the archive file was opened.
 */
#include "storage/TarnStorageVolume.h"

#include "storage/TarnStorageDirectory.h"

namespace KOLVO {

TarnStorageVolume::TarnStorageVolume(TarnFile* file)
    : Object(file)
    , m_file(file)
{
}

TarnStorageVolume::~TarnStorageVolume() = default;

bool TarnStorageVolume::IsReadable()
{
    return m_file && (m_file->Mode() & kOpenRead);
}

bool TarnStorageVolume::IsWritable()
{
    return m_file && (m_file->Mode() & kOpenWrite);
}

bool TarnStorageVolume::Verify()
{
    ObjectLock guard(*this);
    return m_file && m_file->Verify();
}

String TarnStorageVolume::GetFileSystemName()
{
    return String(u"Tue");
}

// Null until Mount has set the root.
RefPointer<Directory> TarnStorageVolume::GetRootDirectory()
{
    return RefPointer<Directory>(m_root);
}

// Works on a copy of the flags, so the attributes stored in the tree stay as they are.
uint8_t TarnStorageVolume::Mask(uint8_t flags)
{
    if (!IsWritable())
        flags = uint8_t(flags & ~(kAttributeWritable | kAttributePersistent));
    return flags;
}

// An existing volume chunk is opened whatever create says; create only matters when there is none.
// A volume with a root cannot be mounted again.
bool TarnStorageVolume::Mount(bool create, const String& name, Directory* parent)
{
    ObjectLock guard(*this);
    if (!m_file || m_root)
        return false;
    RefPointer<TarnChunk> volume = m_file->GetChild(0, kTagVolume);
    RefPointer<TarnChunk> directory;
    if (volume) {
        if (volume->IsDataChunk())
            return false;
        RefPointer<TarnChunk> information = volume->GetChild(0, kTagInformation);
        uint8_t bytes[kInformationSize];
        if (!information || !information->IsDataChunk() || information->DataSize() != kInformationSize
            || !information->ReadData(0, kInformationSize, bytes, nullptr))
            return false;
        // Two bytes of version, then four of flags, big-endian: 00 01 00 00 00 01 gives version 1
        // and flags 1, a little-endian tree.
        m_version = uint16_t(GetBigEndian(bytes, 2));
        m_flags = uint32_t(GetBigEndian(bytes + 2, 4));
        if (m_version != kVersion)
            return false;
        RefPointer<TarnChunk> tree = volume->GetChild(0, kTagTree);
        if (!tree || !tree->IsDataChunk())
            return false;
        m_tree = std::make_unique<MonolithTree>(tree.Get(), m_flags & kFlagLittleEndian);
        if (!m_tree->Read())
            return false;
        directory = volume->GetChild(0, kTagDirectory);
    } else {
        // Laying out needs both the caller's wish and a writable archive; otherwise a file without
        // a volume chunk is refused.
        if (!create || !IsWritable())
            return false;
        volume = m_file->AddChild(kTagVolume, false);
        RefPointer<TarnChunk> information = volume ? volume->AddChild(kTagInformation, true) : nullptr;
        uint8_t bytes[kInformationSize];
        PutBigEndian(bytes, kVersion, 2);
        PutBigEndian(bytes + 2, 0, 4);
        if (!information || !information->WriteData(0, kInformationSize, bytes, nullptr))
            return false;
        m_version = kVersion;
        m_flags = 0;
        directory = volume->AddChild(kTagDirectory, false);
        RefPointer<TarnChunk> tree = directory ? volume->AddChild(kTagTree, true) : nullptr;
        if (!tree)
            return false;
        // The byte order passed here has to match the zero flags just written, because the next
        // mount picks the order from them. The empty tree is saved at once, so that mount finds
        // one to read.
        m_tree = std::make_unique<MonolithTree>(tree.Get(), false);
        m_tree->Reset();
        if (!m_tree->Save())
            return false;
    }
    if (!directory || directory->IsDataChunk())
        return false;
    m_volumeChunk = volume;
    // The root joins the parent's cache and, aggregated, hands every
    // reference to this volume.
    m_root = new TarnStorageDirectory(name, parent, m_file.Get(), this, m_tree->Root(), directory.Get());
    Aggregate(m_root);
    return true;
}

} // namespace KOLVO
