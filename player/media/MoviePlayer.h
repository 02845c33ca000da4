#pragma once

#include "core/Geometry.h"
#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "media/MediaPlayer.h"

#include <cstdint>

namespace KOLVO {

class Bitmap;
class Movie;

// Plays one movie of its own, assembled from the movies and sounds added to
// it, either into a bitmap that controls show or straight into the window.
// Owned by reference count by the control or state that plays it; it holds
// references to the movies' files, its bitmap and its control manager.
class MoviePlayer : public MediaPlayer {
public:
    // An embedded player, drawing into a bitmap.
    class CreateArgs : public ObjectFactoryArgs { };
    // A player drawing into the window; modes below.
    class FullscreenCreateArgs : public ObjectFactoryArgs {
    public:
        int mode { 0 };
    };

    enum Mode : int {
        kEmbedded = -1,
        kNatural = 0,
        kDouble = 1,
        kHalf = 2,
        kFull = 3,
    };

    // None for a full-screen player.
    virtual RefPointer<Bitmap> GetBitmap() = 0;
    virtual Size GetSize() = 0;
    // Lays the sound tracks of the movie over this one from time 0.
    virtual bool LaySound(Movie* movie) = 0;
    // Insert at the end: the whole movie, its pictures only, its sound only.
    virtual bool Append(Movie* movie) = 0;
    virtual bool AppendVisual(Movie* movie) = 0;
    virtual bool AppendAudio(Movie* movie) = 0;
    // Appends the movie whole, then lays the sound's tracks from where it begins.
    virtual bool AppendWithSound(Movie* movie, Movie* sound) = 0;
    virtual void Unload() = 0;
};

// The movie's box in the original's order, in whole pixels.
struct MovieBox {
    int top { 0 };
    int left { 0 };
    int bottom { 0 };
    int right { 0 };
    bool operator==(const MovieBox&) const = default;
};

// Where a full-screen movie of width by height lands on a display of
// displayWidth by displayHeight; an unknown mode places it as natural.
MovieBox PlaceFullscreenMovie(int mode, int displayWidth, int displayHeight, float width, float height);

// Embedded players draw into a bitmap whose sides are raised to multiples of 4.
constexpr int RoundUpToFour(int value)
{
    return (value + 3) & ~3;
}

} // namespace KOLVO
