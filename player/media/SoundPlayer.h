#pragma once

#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "media/MediaPlayer.h"
#include "media/MediaSource.h"
#include "storage/Path.h"

namespace KOLVO {

// A sound file's player. Owned by reference count by whoever plays it.
class SoundPlayer : public MediaPlayer {
public:
    class LoadArgs : public ObjectFactoryArgs {
    public:
        // The file to play.
        Path path;
        // Bytes to play in place of a file (made in memory); wins over path.
        RefPointer<MediaSource> source;
        // False reads the whole file into memory when it is opened.
        bool streamed { false };
    };
};

} // namespace KOLVO
