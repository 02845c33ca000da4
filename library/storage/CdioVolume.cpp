#include "storage/CdioVolume.h"

#include "storage/CdioDirectory.h"
#include "storage/CdioFile.h"

#include <vector>

namespace KOLVO {

CdioVolume::CdioVolume(std::unique_ptr<CdioImage> image, CdioTree tree)
    : m_image(std::move(image))
    , m_tree(std::move(tree))
{
}

CdioVolume::~CdioVolume() = default;

namespace {

bool ReadAll(const CdioImage& image, const DiscEntry& entry, std::vector<uint8_t>& buffer)
{
    for (const auto& child : entry.Children()) {
        if (child->directory) {
            if (!ReadAll(image, *child, buffer))
                return false;
            continue;
        }
        for (const DiscEntry::Extent& extent : child->extents) {
            uint32_t sectors = (extent.size + CdioImage::kSectorSize - 1) / CdioImage::kSectorSize;
            for (uint32_t done = 0; done < sectors;) {
                uint32_t count = std::min<uint32_t>(sectors - done, CdioFile::kSectorsPerRead);
                if (!image.ReadSectors(extent.sector + done, count, buffer.data()))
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
    std::vector<uint8_t> buffer(size_t(CdioFile::kSectorsPerRead) * CdioImage::kSectorSize);
    return m_tree.root && ReadAll(*m_image, *m_tree.root, buffer);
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
