#pragma once

#include <cstddef>
#include <string>

namespace KOLVO {

// Replaces the native file with the bytes as SaveFile describes (temporary,
// flush, rename, flush of the folder), removing what interrupted saves of
// the same file left. A link in the file's place is followed to the file it
// names. False, with the system's text as reason, when it cannot; the old
// file is then untouched.
bool PosixReplaceFile(const std::string& path, const void* bytes, size_t count, std::string& reason);

// A new name for a temporary of leaf, in the form IsSaveTemporary knows.
std::string SaveTemporaryName(const std::string& leaf);

// Whether name is one of the temporaries a save of leaf makes.
bool IsSaveTemporary(const std::string& name, const std::string& leaf);

} // namespace KOLVO
