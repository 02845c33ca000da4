#pragma once

#include "core/Geometry.h"
#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "media/MediaSource.h"
#include "storage/Path.h"

#include <cstdint>

namespace KOLVO {

// A loaded movie that movie players take their material from. Owned by
// reference count by the players' users; a player that took material from it
// keeps its own hold on the file.
class Movie : public virtual Object {
public:
    class LoadArgs : public ObjectFactoryArgs {
    public:
        Path path;
        // Bytes to play in place of a file (made in memory); wins over path.
        RefPointer<MediaSource> source;
        bool streamed { true };
    };

    // From the movie's box; 0 by 0 for a movie without pictures.
    virtual Size GetSize() = 0;
    virtual uint32_t GetDuration() = 0;
};

} // namespace KOLVO
