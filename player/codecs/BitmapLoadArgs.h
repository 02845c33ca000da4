#pragma once

#include "core/Colour.h"
#include "core/ObjectFactory.h"
#include "storage/Path.h"

#include <cstdint>

namespace KOLVO {

// The request to load a bitmap from an image file (Bitmap::LoadArgs). It is
// declared with the codecs because the codec factory accepts it too. A value
// held by the requester for the length of the request.
class BitmapLoadArgs : public ObjectFactoryArgs {
public:
    uint32_t flags { 0 };
    Path path;
    Colour keyColour { 0, 0, 0, 1 };
};

} // namespace KOLVO
