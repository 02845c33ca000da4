#pragma once

#include "core/RefPointer.h"
#include "media/MoviePlayer.h"
#include "render/Control.h"

namespace KOLVO {

class Bitmap;
class ControlManager;

// Where a full-screen movie is seen: a control over the viewport's content
// layer and under the cursor, at the movie's box, showing a bitmap of the
// box's size that the player draws into. Input never reaches it (the manager
// routes input through the content layer only), so whatever lies under it
// still gets the clicks. Owned by the full-screen player; owns its body and
// holds its bitmap.
class FullscreenMovieControl : public Control {
public:
    // Null when the box is empty or the manager cannot make the body or the
    // bitmap.
    static RefPointer<FullscreenMovieControl> Create(ControlManager& manager, const MovieBox& box);

    Bitmap* GetBitmap() const { return m_bitmap.Get(); }
    // Takes the picture off the screen at once (releasing the control does
    // too, when its body goes).
    void Remove();

private:
    FullscreenMovieControl() = default;

    RefPointer<Bitmap> m_bitmap;
};

} // namespace KOLVO
