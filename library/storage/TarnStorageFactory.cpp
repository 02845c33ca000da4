#include "storage/TarnStorageFactory.h"

#include "storage/Path.h"
#include "storage/TarnStorageVolume.h"

namespace KOLVO {

TarnStorageFactory::TarnStorageFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

Object* TarnStorageFactory::CreateInstance(const std::type_info& type, ObjectFactoryArgs* args)
{
    // Only directories are opened from a walk's names; asking for the file
    // type with the same request must not mount the archive a second time.
    auto* open = dynamic_cast<Directory::OpenArgs*>(args);
    if (type != typeid(TarnStorageDirectory) || !open || !open->base || open->components.empty())
        return nullptr;
    String name = open->components.back();
    if (name == String(u".") || name == String(u".."))
        return nullptr;
    String text = Directory::JoinPath(open->components);
    text.Append(u".trn");
    Path path(open->base.Get(), String());
    if (!path.Navigate(text) || !path.IsFile())
        return nullptr;
    RefPointer<TarnFile> file(new TarnFile());
    if (!file->OpenArchive(path, kOpenRead | kOpenWrite, open->writable)
        && (open->writable || !file->OpenArchive(path, kOpenRead, false)))
        return nullptr;
    // The volume is handed out without a reference of ours: the walk takes
    // the first one through the root it aggregates.
    auto* volume = new TarnStorageVolume(file.Get());
    if (!volume->Mount(open->writable, name, path.Base())) {
        RefPointer<Object> discard(volume);
        return nullptr;
    }
    return volume->Root();
}

} // namespace KOLVO
