#pragma once

#include "storage/MonolithTree.h"
#include "storage/TarnFile.h"
#include "storage/Volume.h"

#include <memory>

namespace KOLVO {

class TarnStorageDirectory;

// A mounted ".trn" archive. It shares the archive's lock, holds the archive
// file, the volume chunk and the metadata tree, and aggregates its root
// directory: every reference into the archive's tree keeps the volume, and
// with it the open file, alive.
class TarnStorageVolume : public Volume {
public:
    static constexpr uint32_t kTagVolume = TarnChunk::MakeTag(1, 1);
    static constexpr uint32_t kTagInformation = TarnChunk::MakeTag(1, 2);
    static constexpr uint32_t kTagDirectory = TarnChunk::MakeTag(1, 3);
    static constexpr uint32_t kTagFile = TarnChunk::MakeTag(1, 4);
    static constexpr uint32_t kTagTree = TarnChunk::MakeTag(1, 5);
    static constexpr uint32_t kInformationSize = 6;
    static constexpr uint16_t kVersion = 1;
    // Volume flag: the metadata tree is stored little-endian.
    static constexpr uint32_t kFlagLittleEndian = 1;

    explicit TarnStorageVolume(TarnFile* file);
    ~TarnStorageVolume() override;

    bool IsReadable() override;
    bool IsWritable() override;
    bool Verify() override;
    String GetFileSystemName() override;
    RefPointer<Directory> GetRootDirectory() override;
    bool Mount(bool create, const String& name, Directory* parent) override;

    // The root without taking a reference (a factory hands it out fresh).
    TarnStorageDirectory* Root() const { return m_root; }
    TarnFile* Archive() const { return m_file.Get(); }
    MonolithTree* Tree() const { return m_tree.get(); }
    uint32_t VolumeFlags() const { return m_flags; }

    // Clears what a read-only volume cannot offer: writable and bit 3.
    uint8_t Mask(uint8_t flags);

private:
    RefPointer<TarnFile> m_file;
    RefPointer<TarnChunk> m_volumeChunk;
    std::unique_ptr<MonolithTree> m_tree;
    uint16_t m_version { 0 };
    uint32_t m_flags { 0 };
    TarnStorageDirectory* m_root { nullptr };
};

} // namespace KOLVO
