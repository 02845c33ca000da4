#include "storage/CdioStorageFactory.h"

#include "core/ErrorReporting.h"
#include "storage/CdioVolume.h"
#include "storage/CueTrack.h"
#include "storage/DiscImageName.h"
#include "storage/Folders.h"
#include "storage/Path.h"

#include <algorithm>
#include <cstring>

namespace KOLVO {

CdioStorageFactory::CdioStorageFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

namespace {

// The sync pattern that opens every raw sector of a data track.
constexpr uint8_t kSync[12] = { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };
constexpr size_t kRawHeader = 16;

// The data track an image's file stands for: its cue sheet's, or for a
// ".bin" the sheet of the same name beside it; else the file's own
// sectors, whole ones when it begins with a sector's sync (a ".bin" whose
// sheet is lost), else user data alone (an ISO file).
std::unique_ptr<DiscTrack> OpenDiscTrack(Directory& folder, const String& name, std::string& problem)
{
    String extension = name.Substring(name.Length() - 4);
    if (extension.EqualsNoCase(u".cue"))
        return OpenCueTrack(folder, name, problem);
    if (extension.EqualsNoCase(u".bin")) {
        String sheet = name.Substring(0, name.Length() - 4) + u".cue";
        if (folder.IsChildFile(sheet))
            return OpenCueTrack(folder, sheet, problem);
    }
    RefPointer<File> file = folder.OpenChildFile(name, kOpenRead | kOpenShareRead, false);
    if (!file) {
        problem = "it cannot be opened";
        return nullptr;
    }
    uint64_t size = file->GetSize();
    DiscTrack::Layout layout = DiscTrack::Layout::Cooked;
    uint8_t header[kRawHeader];
    if (size >= DiscTrack::BytesPerSector(DiscTrack::Layout::RawMode1) && file->ReadAt(0, kRawHeader, header, nullptr)
        && std::memcmp(header, kSync, sizeof kSync) == 0)
        layout = header[kRawHeader - 1] == 2 ? DiscTrack::Layout::RawMode2 : DiscTrack::Layout::RawMode1;
    uint64_t sectors = size / DiscTrack::BytesPerSector(layout);
    return std::make_unique<DiscTrack>(std::move(file), 0, layout, 0, uint32_t(std::min<uint64_t>(sectors, INT32_MAX)));
}

// The image as its owner knows it: its native path where it has one.
String ShownPath(Directory& folder, const String& name)
{
    String storage = folder.GetName(true) + u"/" + name;
    String native = StorageToNativePath(storage);
    return native.IsEmpty() ? storage : native;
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
    Directory* folder = path.Base();
    String name = path.Text();

    std::string problem;
    std::unique_ptr<DiscTrack> track = OpenDiscTrack(*folder, name, problem);
    CdioTree tree;
    if (!track || !ReadCdioTree(*track, tree, problem)) {
        ReportError(kErrorDiscImage,
            String(u"The disc image \"") + ShownPath(*folder, name) + u"\" cannot be read: "
                + String::FromUtf8(problem));
        return nullptr;
    }
    // The volume is handed out without a reference of ours: the walk takes
    // the first one through the root it aggregates.
    auto* volume = new CdioVolume(std::move(track), std::move(tree));
    if (!volume->Mount(false, name, folder)) {
        RefPointer<Object> discard(volume);
        return nullptr;
    }
    return volume->Root();
}

} // namespace KOLVO
