// Reads every entry of a mounted tree the way a title's walks would: each
// folder listed with its entries' attributes and times, each file read in
// steps that straddle sector and block edges, then past its end.
#pragma once

#include "storage/Directory.h"
#include "storage/File.h"
#include "storage/Folders.h"
#include "storage/RootDirectory.h"
#include "storage/Volume.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO::Fuzzing {

inline void ReadTree(Directory& folder, int depthLeft)
{
    if (depthLeft < 0)
        return;
    BasicSet<Descriptor> entries;
    folder.Enumerate(u"*", entries);
    std::vector<uint8_t> buffer(5000);
    for (const Descriptor& entry : entries) {
        uint8_t flags = 0;
        folder.GetChildAttributes(entry.name, flags);
        DirectoryElement::Times times;
        folder.GetChildTimes(entry.name, times);
        if (entry.IsDirectory()) {
            if (RefPointer<Directory> sub = folder.ChildDirectory(entry.name))
                ReadTree(*sub, depthLeft - 1);
            continue;
        }
        RefPointer<File> file = folder.OpenChildFile(entry.name, kOpenRead | kOpenShareRead, false);
        if (!file)
            continue;
        uint64_t size = file->GetSize();
        for (uint64_t at = 0; at < size && at < (1 << 20); at += buffer.size() - 3)
            file->ReadAt(at, buffer.size(), buffer.data(), nullptr);
        file->Seek(size);
        file->Read(1, buffer.data(), nullptr);
    }
}

// Mounts the disc image at the native path through an ordinary walk, as a
// title names it, and reads all of it: label, tree and every sector.
inline void ReadDiscImage(const std::string& native)
{
    RefPointer<RootDirectory> root = GetStorageRoot();
    RefPointer<Directory> disc = root->OpenDirectory(NativeToStoragePath(String::FromUtf8(native)), false);
    if (!disc || !disc->GetVolume())
        return;
    disc->GetVolume()->GetLabel();
    ReadTree(*disc, 70);
    disc->GetVolume()->Verify();
}

} // namespace KOLVO::Fuzzing
