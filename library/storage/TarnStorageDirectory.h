#pragma once

#include "storage/Directory.h"
#include "storage/MonolithTree.h"

namespace KOLVO {

class TarnStorageVolume;

// A directory inside a mounted archive: its metadata entry and its chunk.
// Owned by reference count; it holds its chunk, uses its entry, and reaches
// its volume through its parents (the root is aggregated by the volume), so
// the volume outlives it. Names are matched ignoring A-Z case.
class TarnStorageDirectory : public Directory {
public:
    TarnStorageDirectory(const String& name, Directory* parent, Object* lockDonor, TarnStorageVolume* volume,
        MonolithTreeDirectory* entry, TarnChunk* chunk);
    ~TarnStorageDirectory() override;

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    RefPointer<Volume> GetVolume() override;
    RefPointer<Directory> CreateChild(const String& name) override;
    bool MakeDirectory(const String& name) override;
    RefPointer<File> OpenChildFile(const String& name, uint8_t mode, bool create) override;
    bool Remove(const String& name, bool force) override;
    bool GetChildAttributes(const String& name, uint8_t& flags) override;
    bool SetChildAttributes(const String& name, uint8_t flags) override;
    bool GetChildTimes(const String& name, Times& times) override;
    bool SetChildTimes(const String& name, const Times& times) override;
    bool IsEmpty() override;
    bool IsDirectory(const BasicArray<String>& names) override;
    bool IsChildFile(const String& name) override;
    bool Exists(const String& name) override;
    void Enumerate(const String& pattern, BasicSet<Descriptor>& entries) override;

    MonolithTreeDirectory* Entry() const { return m_entry; }
    TarnChunk* Chunk() const { return m_chunk.Get(); }

private:
    MonolithTreeEntry* Find(const String& name, uint32_t* index);
    bool Writable();

    TarnStorageVolume* m_volume;
    MonolithTreeDirectory* m_entry;
    RefPointer<TarnChunk> m_chunk;
};

// Whether a name can be given to a new entry: one name, no separators.
bool IsValidEntryName(const String& name);

// The attributes an entry of folder was stored with: an archive mounted for
// reading reports them without writable and bit 3. Others get reported.
uint8_t StoredAttributes(Directory& folder, const String& name, uint8_t reported);

} // namespace KOLVO
