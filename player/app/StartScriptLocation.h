#pragma once

#include "core/String.h"
#include "storage/Path.h"

namespace KOLVO {

// Where a title's start script is, found from the start-script argument as
// the user gave it. Every way of naming a title goes through here, so the
// play and the title check find the same script.
struct StartScriptLocation {
    enum class Outcome {
        // path names the start script (it may still be missing or broken).
        Found,
        // The argument names no local file.
        NotLocal,
        // A folder on the way to it does not exist.
        NoFolder,
        // The argument is a folder that holds no start script.
        NoStartScript,
        // A disc image on the way cannot be read; problem says why.
        DiscUnreadable,
    };
    Outcome outcome { Outcome::NotLocal };
    // The absolute native name of what was found or looked for, for messages.
    String native;
    Path path;
    // Why a disc image cannot be read, as one line.
    String problem;
};

// The start script's name inside a title's folder, matched without regard
// to case as every name of a title is.
constexpr const char16_t* kStartScriptName = u"Start.ini";

// A file is the start script itself; a title's folder, a mounted disc or a
// disc image holds it as the disc says (FindDiscStartScript: the start
// script of its launcher's "CmdLine", else "Start.ini"). A relative
// argument is taken from the working directory.
StartScriptLocation LocateStartScript(const String& argument);

} // namespace KOLVO
