// The archive fuzz targets' scratch folder: the input is written there as
// "data.trn" and mounted through an ordinary walk, as a title's would be.
#pragma once

#include "core/Platform.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "storage/StorageRegistration.h"
#include "storage/Volume.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace KOLVO::Fuzzing {

// A folder of this process, removed at exit.
class ArchiveScratch {
public:
    explicit ArchiveScratch(const std::string& name)
        : m_path(Platform::TemporaryFolder() + "/kolvo-fuzz-" + name + "-" + std::to_string(::getpid()))
    {
        std::filesystem::create_directories(m_path);
        RegisterStorageFactories();
    }
    ~ArchiveScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }

    // The bytes mounted as the archive's root directory; null when they do
    // not mount.
    RefPointer<Directory> Mount(const uint8_t* data, size_t size) const
    {
        {
            std::ofstream out(m_path + "/data.trn", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        }
        KOLVO::Path path;
        if (!path.Navigate(NativeToStoragePath(String::FromUtf8(m_path + "/data/x"))))
            return nullptr;
        RefPointer<Directory> root = path.GetBase();
        return root->GetVolume() ? root : nullptr;
    }

private:
    std::string m_path;
};

} // namespace KOLVO::Fuzzing
