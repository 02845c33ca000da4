#pragma once

#include "core/String.h"
#include "storage/Directory.h"
#include "storage/Path.h"
#include "support/TestSupport.h"

#include <ostream>
#include <string>

namespace KOLVO {

// Shows strings readably in test failures.
inline void PrintTo(const String& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}

} // namespace KOLVO

namespace KOLVO::Testing {

// The storage text of a native path ("/a/b" gives "file/a/b").
String StoragePath(const std::string& native);
// The directory of a native folder, through the storage tree.
RefPointer<Directory> NativeDirectory(const std::string& native);
// A Path navigated to a native path.
Path NativePath(const std::string& native);
// The whole file read through the storage tree, or "<missing>".
std::string ReadThrough(const Path& path);
// Bytes that differ from offset to offset and from sector to sector, so a
// read from the wrong place shows.
std::string Pattern(size_t size);
// Runs a command line through the shell with its output into log; its exit
// status, or -1 when it did not exit.
int Shell(const std::string& command, const std::string& log);

} // namespace KOLVO::Testing
