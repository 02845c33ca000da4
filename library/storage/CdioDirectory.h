#pragma once

#include "storage/Directory.h"
#include "storage/DiscEntry.h"

namespace KOLVO {

class CdioVolume;

// A folder inside a mounted disc image, read-only. Owned by reference
// count; it points into its volume's tree and reaches the volume through
// its parents (the root is aggregated by the volume), so the volume
// outlives it. Names are matched exactly, else ignoring A-Z case, and a "\"
// inside a name separates folders, as for native folders.
class CdioDirectory : public Directory {
public:
    CdioDirectory(const String& name, Directory* parent, CdioVolume* volume, const DiscEntry* entry);
    ~CdioDirectory() override;

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    RefPointer<Volume> GetVolume() override;
    RefPointer<Directory> CreateChild(const String& name) override;
    RefPointer<File> OpenChildFile(const String& name, uint8_t mode, bool create) override;
    bool GetChildAttributes(const String& name, uint8_t& flags) override;
    bool GetChildTimes(const String& name, Times& times) override;
    bool IsEmpty() override;
    bool IsDirectory(const BasicArray<String>& names) override;
    bool IsChildFile(const String& name) override;
    bool Exists(const String& name) override;
    void Enumerate(const String& pattern, BasicSet<Descriptor>& entries) override;

    const DiscEntry* Entry() const { return m_entry; }

private:
    // The entry a name (which may hold separators) reaches below this
    // folder; null when it climbs above it or is not there.
    const DiscEntry* Find(const String& name) const;

    CdioVolume* m_volume;
    const DiscEntry* m_entry;
};

// The attribute byte of an entry of a disc image.
uint8_t DiscAttributes(const DiscEntry& entry);

} // namespace KOLVO
