#pragma once

#include "titles/LibraryTitle.h"

namespace KOLVO {

// Looks at what a location holds: a start script, a title's folder, a
// mounted disc or a disc image (whose start script the disc's own rules
// find), and fills the title's name and language folders from it. False,
// with one line saying why in problem, when no title is there. When the
// title has a launcher (Launcher/Launcher.ini at its root), launcherFolder
// receives the native name of that root.
bool ProbeTitle(const String& location, LibraryTitle& title, String& problem, String* launcherFolder = nullptr);

// The absolute native form of a path as the user gave it (relative to the
// working directory), without a trailing "/".
String AbsoluteLocation(const String& path);

} // namespace KOLVO
