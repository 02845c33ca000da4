#include "media/PosixSoundLibrary.h"

#include <dlfcn.h>

namespace KOLVO {

namespace {

void Silent(const char*, int, const char*, int, const char*, ...)
{
}

} // namespace

void QuietenSoundLibrary()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
    if (set)
        set(&Silent);
    // The library stays loaded for the device that uses it.
}

} // namespace KOLVO
