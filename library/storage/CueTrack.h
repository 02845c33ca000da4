#pragma once

#include "core/String.h"
#include "storage/DiscTrack.h"

#include <memory>
#include <string>

namespace KOLVO {

class Directory;

// Opens the first data track of the cue sheet of that name in folder. The
// sheet's files must lie beside it: a name holding a folder, "..", or an
// absolute path is refused, and names are matched as the folder matches
// them (exactly, else ignoring A-Z case); a sheet of one file whose file is
// gone reads the .bin named after the sheet. Only the file of the data
// track, and the lengths of those before it, are needed; audio tracks after
// it (a mixed-mode disc) are never read. Null, with a line saying what is
// wrong in problem, when the sheet is not a well-formed sheet of a data
// track.
std::unique_ptr<DiscTrack> OpenCueTrack(Directory& folder, const String& sheetName, std::string& problem);

} // namespace KOLVO
