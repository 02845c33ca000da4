/*
 * Turns movie load arguments into a playable movie by opening their source first; any other
 * argument type or an unopened source gives null.
 */
#include "media/FFmpegMovieFactory.h"

#include "media/FFmpegMovie.h"
#include "media/FileMediaSource.h"

namespace KOLVO {

Movie* FFmpegMovieFactory::CreateInstance(ObjectFactoryArgs* args)
{
    auto* load = dynamic_cast<Movie::LoadArgs*>(args);
    if (!load)
        return nullptr;
    RefPointer<MediaSource> source = OpenMediaSource(load->source.Get(), load->path);
    if (!source)
        return nullptr;
    return FFmpegMovie::Load(source.Get(), load->streamed);
}

} // namespace KOLVO
