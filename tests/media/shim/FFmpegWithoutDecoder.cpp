// Preloaded into the player to stand for media libraries built without one
// decoder: the one whose name the environment gives is not found.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

extern "C" const AVCodec* avcodec_find_decoder(enum AVCodecID id)
{
    using Find = const AVCodec* (*)(enum AVCodecID);
    static Find real = reinterpret_cast<Find>(dlsym(RTLD_NEXT, "avcodec_find_decoder"));
    const AVCodec* codec = real ? real(id) : nullptr;
    const char* hidden = std::getenv("HIDDEN_DECODER");
    if (codec && hidden && std::strcmp(codec->name, hidden) == 0)
        return nullptr;
    return codec;
}
