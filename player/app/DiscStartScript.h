#pragma once

#include "storage/Directory.h"
#include "storage/Path.h"

namespace KOLVO {

// Finds the start script of the title whose disc (a mounted disc, a disc
// image or a title's folder) has this root, the way the disc says: the
// start script that "CmdLine" of Launcher/Launcher.ini names ("PC" over
// "Common"), taken from the folder "Exe" lies in as the launcher does, when
// it names a file there; else "Start.ini" at the root, matched without
// regard to case. False when neither is there.
bool FindDiscStartScript(Directory& root, Path& startScript);

} // namespace KOLVO
