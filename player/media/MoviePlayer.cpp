/*
 * Computes the rectangle a full-screen movie covers: the whole display for kFull, otherwise a box
 * centred on the display at double, half or natural size.
 */
#include "media/MoviePlayer.h"

namespace KOLVO {

MovieBox PlaceFullscreenMovie(int mode, int displayWidth, int displayHeight, float width, float height)
{
    // Computed in floats and truncated, as the original did.
    float W = float(displayWidth);
    float H = float(displayHeight);
    MovieBox box;
    switch (mode) {
    case MoviePlayer::kFull:
        return { 0, 0, displayHeight, displayWidth };
    case MoviePlayer::kDouble:
        // Half of the doubled height is the height itself. A 320 by 240 movie on an 800 by 600
        // display gets top 60, left 80, bottom 540 and right 720.
        box.top = int(H / 2 - height);
        box.left = int(W / 2 - width);
        box.bottom = box.top + int(2 * height);
        box.right = box.left + int(2 * width);
        return box;
    case MoviePlayer::kHalf:
        box.top = int(H / 2 - height / 4);
        box.left = int(W / 2 - width / 4);
        box.bottom = box.top + int(height / 2);
        box.right = box.left + int(width / 2);
        return box;
    default:
        box.top = int(H / 2 - height / 2);
        box.left = int(W / 2 - width / 2);
        box.bottom = box.top + int(height);
        box.right = box.left + int(width);
        return box;
    }
}

} // namespace KOLVO
