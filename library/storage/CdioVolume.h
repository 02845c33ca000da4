#pragma once

#include "storage/CdioTreeReader.h"
#include "storage/DiscTrack.h"
#include "storage/Volume.h"

#include <memory>

namespace KOLVO {

class CdioDirectory;

// A disc image mounted read-only: its data track and the tree read from it
// at mount time. It aggregates its root directory, so every reference into
// the image's tree keeps the volume, and with it the open image, alive. Its
// directories and files share its lock, which serialises the image's reads.
class CdioVolume : public Volume {
public:
    CdioVolume(std::unique_ptr<DiscTrack> track, CdioTree tree);
    ~CdioVolume() override;

    bool IsReadable() override { return true; }
    bool IsWritable() override { return false; }
    // Reads every file's sectors: true when the whole image is there.
    bool Verify() override;
    String GetFileSystemName() override;
    String GetLabel() override { return m_tree.label; }
    RefPointer<Directory> GetRootDirectory() override;
    // A disc image is never made here, so create fails.
    bool Mount(bool create, const String& name, Directory* parent) override;

    // The root without taking a reference (a factory hands it out fresh).
    CdioDirectory* Root() const { return m_root; }
    const DiscTrack& Track() const { return *m_track; }

private:
    std::unique_ptr<DiscTrack> m_track;
    CdioTree m_tree;
    CdioDirectory* m_root { nullptr };
};

} // namespace KOLVO
