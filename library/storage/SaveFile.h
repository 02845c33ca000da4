#pragma once

#include "core/String.h"
#include "storage/Path.h"

#include <cstddef>
#include <cstdint>

namespace KOLVO {

// The one way every settings file is written: the bytes go to a temporary
// file in the file's own folder, which is flushed to the disk and renamed
// over the old file, and the folder is flushed too. A crash or a kill at any
// moment leaves the old file or the new one whole; a failed save leaves the
// old one and removes its temporary. Temporaries are named after the file
// ("UserData.ini.~…"), so the next save of the same file removes those an
// interrupted save left behind.
//
// False on failure, with reason saying why in a few words (the system's
// text, as "No space left on device").
bool SaveFile(const Path& path, const void* bytes, size_t count, String& reason);

// The folder that holds the file a path names, and the file's name in it
// (empty when the path's last name is no file name, as ".."); null when
// there is no such folder.
RefPointer<Directory> FileFolder(const Path& path, String& leaf);

// The path's text as the user knows it: a native path for files of the
// native file system, the storage text otherwise.
String DisplayName(const Path& path);

// The system calls of a native save, in order. A test hook sees each one
// before it is made.
enum class SaveStep : uint8_t {
    OpenFolder,
    ListLeftovers,
    RemoveLeftover,
    CreateTemporary,
    LockTemporary,
    Write,
    SetMode,
    Flush,
    Rename,
    FlushFolder,
};

// Called before each step; a non-zero result makes that call fail with that
// error number instead of being made. Tests use it to fail a save at any
// step, or to end the process there as a kill would. Null restores normal
// saving. Not for use outside tests.
using SaveFaultHook = int (*)(SaveStep step);
void SetSaveFaultHook(SaveFaultHook hook);
SaveFaultHook GetSaveFaultHook();

} // namespace KOLVO
