#include "storage/CdioStorageFactory.h"

#include "core/ErrorReporting.h"
#include "storage/CdioVolume.h"
#include "storage/DiscImageName.h"
#include "storage/Path.h"
#include "storage/PosixDirectory.h"

namespace KOLVO {

CdioStorageFactory::CdioStorageFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

namespace {

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

Object* CdioStorageFactory::CreateInstance(const std::type_info& type, ObjectFactoryArgs* args)
{
    // Only directories are opened from a walk's names, and only names that
    // are images' are looked at, so other walks cost nothing here.
    auto* open = dynamic_cast<Directory::OpenArgs*>(args);
    if (type != typeid(CdioDirectory) || !open || !open->base || open->components.empty() || open->writable
        || !IsDiscImageName(open->components.back()))
        return nullptr;
    String text = Directory::JoinPath(open->components);
    Path path(open->base.Get(), String());
    if (!path.Navigate(text) || !path.IsFile())
        return nullptr;
    // libcdio reads images by their native path.
    auto* folder = dynamic_cast<PosixDirectory*>(path.Base());
    if (!folder)
        return nullptr;
    std::string native = folder->ChildPath(path.Text());
    String name = String::FromUtf8(BaseName(native));
    std::string opened = native;
    if (name.Substring(name.Length() - 4).EqualsNoCase(u".bin")) {
        String sheet = name.Substring(0, name.Length() - 4) + u".cue";
        if (folder->IsChildFile(sheet))
            opened = folder->ChildPath(sheet);
    }

    std::string problem;
    std::unique_ptr<CdioImage> image = CdioImage::Open(opened, problem);
    CdioTree tree;
    if (!image || !ReadCdioTree(*image, tree, problem)) {
        ReportError(kErrorDiscImage,
            String(u"The disc image \"") + String::FromUtf8(native) + u"\" cannot be read: "
                + String::FromUtf8(problem));
        return nullptr;
    }
    // The volume is handed out without a reference of ours: the walk takes
    // the first one through the root it aggregates.
    auto* volume = new CdioVolume(std::move(image), std::move(tree));
    if (!volume->Mount(false, name, folder)) {
        RefPointer<Object> discard(volume);
        return nullptr;
    }
    return volume->Root();
}

} // namespace KOLVO
