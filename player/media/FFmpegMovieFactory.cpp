#include "media/FFmpegMovieFactory.h"

#include "media/FFmpegMovie.h"

namespace KOLVO {

Movie* FFmpegMovieFactory::CreateInstance(ObjectFactoryArgs* args)
{
    auto* load = dynamic_cast<Movie::LoadArgs*>(args);
    if (!load)
        return nullptr;
    return FFmpegMovie::Load(load->source.Get(), load->streamed);
}

} // namespace KOLVO
