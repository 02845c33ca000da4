/*
 * Hooks the media subsystem into the player: one step creates the media service in the object
 * registry, the others hand factories to a parent factory, through which controls later create
 * sounds, movies and movie players. Each step answers false when its parent is absent or refuses.
 */
#include "media/MediaRegistration.h"

#include "core/ObjectFactory.h"
#include "core/ObjectRegistry.h"
#include "media/FFmpegMovieFactory.h"
#include "media/FFmpegMoviePlayer.h"
#include "media/FFmpegSound.h"
#include "media/FFmpegTechnology.h"
#include "render/ControlManager.h"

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

bool RegisterMovieFactories(ControlManager& manager)
{
    RecursiveObjectFactory* target = manager.GetFactory();
    if (!target)
        return false;
    RefPointer<ObjectFactory> movies(new FFmpegMovieFactory);
    movies->ShareLockOf(target);
    RefPointer<ObjectFactory> players(new FFmpegMoviePlayerFactory(&manager));
    players->ShareLockOf(target);
    // The players' factory is offered only after the movies' one is adopted; if the second is
    // refused, the first stays adopted.
    return target->Adopt(movies.Get()) && target->Adopt(players.Get());
}

} // namespace KOLVO
