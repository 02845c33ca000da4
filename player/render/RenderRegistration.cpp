/*
 * Makes the control-manager and bitmap-mask factories and has the root factory adopt each, after
 * sharing the root's lock with it.
 */
#include "render/RenderRegistration.h"

#include "render/BitmapMask.h"
#include "render/SoftwareControlManagerFactory.h"

namespace KOLVO {

namespace {

bool AdoptIntoRoot(ObjectFactory* factory)
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    // Holds the factory through the root check and the adoption.
    RefPointer<ObjectFactory> held(factory);
    if (!root)
        return false;
    factory->ShareLockOf(root.Get());
    return root->Adopt(factory);
}

} // namespace

bool RegisterControlManagerFactory()
{
    return AdoptIntoRoot(new SoftwareControlManagerFactory);
}

bool RegisterBitmapMaskFactory()
{
    return AdoptIntoRoot(new BitmapMaskFactory);
}

} // namespace KOLVO
