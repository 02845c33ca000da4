/*
 * Names the media classes without defining them, for headers that only point or refer to them.
 */
#pragma once

namespace KOLVO {

class FFmpegMovie;
class FFmpegMovieFactory;
class FFmpegPlayback;
class FFmpegSound;
class FFmpegSoundFactory;
class FFmpegTechnology;
class MediaPlayer;
class MediaSource;
class MediaTimeline;
class MemoryMediaSource;
class Movie;
class MoviePlayer;
class SoundPlayer;

} // namespace KOLVO
