#pragma once

#include "media/Movie.h"

namespace KOLVO {

// Opens movies for players. Owned by the factory it is adopted by.
class FFmpegMovieFactory : public ObjectFactoryHelper<Movie> {
public:
    Movie* CreateInstance(ObjectFactoryArgs* args) override;
};

} // namespace KOLVO
