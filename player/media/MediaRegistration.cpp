#include "media/MediaRegistration.h"

#include "core/ObjectFactory.h"
#include "core/ObjectRegistry.h"
#include "media/FFmpegSound.h"
#include "media/FFmpegTechnology.h"

namespace KOLVO {

bool RegisterMediaService()
{
    FFmpegTechnologyInstantiator instantiator;
    return ObjectRegistry::Instance().GetOrCreate(kRegistryQuickTime, instantiator) != nullptr;
}

bool RegisterSoundFactory()
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    if (!root)
        return false;
    // Factories share the root factory's lock.
    RefPointer<ObjectFactory> factory(new FFmpegSoundFactory);
    factory->ShareLockOf(root.Get());
    return root->Adopt(factory.Get());
}

} // namespace KOLVO
