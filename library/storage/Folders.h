#pragma once

#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/Path.h"

#include <string>
#include <vector>

namespace KOLVO {

// The special folders GetFolder knows.
enum FolderKind : int {
    kFolderProgram = 0,
    kFolderTemporary = 1,
    kFolderApplicationData = 2,
    kFolderDocuments = 3,
    kFolderFavourites = 4,
};

// "/home/u/Title" gives "file/home/u/Title"; a relative path gives empty.
String NativeToStoragePath(const String& nativePath);
// "file/home/u/Title" gives "/home/u/Title"; any other text gives empty.
String StorageToNativePath(const String& storagePath);
// An absolute path as it stands; a relative one below the working directory.
String ProgramRelativePath(const String& text);
// The special folder as a storage directory, or null when it is unavailable
// (this system has no favourites folder). The application-data folder
// honours Platform::SetApplicationDataOverride.
RefPointer<Directory> GetFolder(int kind);
// The root of the mounted disc whose label is label and whose root file
// "ident" begins with the bytes of ident; an empty Path when none is.
Path FindVolume(const String& label, const String& ident);
// A native folder that stands in for the title's disc (the player's --disc);
// empty restores the search of mounted file systems.
void SetDiscOverride(const std::string& nativeFolder);
// The mount points of removable and optical media, where the title library
// looks for titles; with an override, the folders inside that folder stand
// for them (the player's --media).
std::vector<std::string> RemovableMediaFolders();
// Whether the stand-in for the disc can be used: a disc image must mount
// (a folder always can). False, with the image's fault in problem, when not.
bool CheckDiscOverride(std::string& problem);
void SetRemovableMediaOverride(const std::string& nativeFolder);

} // namespace KOLVO
