/*
 * Mounts a disc image's tree as a volume and can read the image's files through to check them. The
 * constructor takes over the track and the tree; Mount then makes the root directory over that
 * tree, and until it succeeds GetRootDirectory returns a null reference. Verify works on the tree
 * alone, so it needs no mount.
 */
#include "storage/CdioVolume.h"

#include "storage/CdioDirectory.h"
#include "storage/CdioFile.h"

#include <vector>

namespace KOLVO {

CdioVolume::CdioVolume(std::unique_ptr<DiscTrack> track, CdioTree tree)
    : m_track(std::move(track))
    , m_tree(std::move(tree))
{
}

CdioVolume::~CdioVolume() = default;

namespace {

bool ReadAll(const DiscTrack& track, const DiscEntry& entry, std::vector<uint8_t>& buffer)
{
    for (const auto& child : entry.Children()) {
        if (child->directory) {
            if (!ReadAll(track, *child, buffer))
                return false;
            continue;
        }
        for (const DiscEntry::Extent& extent : child->extents) {
            // Sizes are in bytes but reads are in whole sectors, so the count rounds up: with
            // 2048-byte sectors, 5000 bytes take 3.
            uint32_t sectors = (extent.size + DiscTrack::kSectorSize - 1) / DiscTrack::kSectorSize;
            for (uint32_t done = 0; done < sectors;) {
                // The buffer holds kSectorsPerRead sectors, so a read must not pass that; the next
                // read overwrites it, as just success matters.
                uint32_t count = std::min<uint32_t>(sectors - done, CdioFile::kSectorsPerRead);
                if (!track.ReadSectors(extent.sector + done, count, buffer.data()))
                    return false;
                done += count;
            }
        }
    }
    return true;
}

} // namespace

bool CdioVolume::Verify()
{
    ObjectLock guard(*this);
    std::vector<uint8_t> buffer(size_t(CdioFile::kSectorsPerRead) * DiscTrack::kSectorSize);
    return m_tree.root && ReadAll(*m_track, *m_tree.root, buffer);
}

String CdioVolume::GetFileSystemName()
{
    return String(u"CDFS");
}

RefPointer<Directory> CdioVolume::GetRootDirectory()
{
    return RefPointer<Directory>(m_root);
}

bool CdioVolume::Mount(bool create, const String& name, Directory* parent)
{
    ObjectLock guard(*this);
    if (create || m_root || !m_tree.root)
        return false;
    // The root joins the parent's cache and, aggregated, hands every
    // reference to this volume.
    m_root = new CdioDirectory(name, parent, this, m_tree.root.get());
    Aggregate(m_root);
    return true;
}

} // namespace KOLVO
