#include "codecs/BitmapCodecFactory.h"

#include "codecs/BMPBitmapCodec.h"
#include "codecs/JPEGBitmapCodec.h"
#include "codecs/PCXBitmapCodec.h"
#include "codecs/TGABitmapCodec.h"

namespace KOLVO {

BitmapCodecFactory::BitmapCodecFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

StandardBitmapCodecFactory::StandardBitmapCodecFactory(Object* lockDonor)
    : Object(lockDonor)
    , BitmapCodecFactory(lockDonor)
{
    // The map orders the codecs by type, so adoption order does not matter.
    Adopt(new BitmapCodecFactoryHelper<BMPBitmapCodec>(this));
    Adopt(new BitmapCodecFactoryHelper<PCXBitmapCodec>(this));
    Adopt(new BitmapCodecFactoryHelper<JPEGBitmapCodec>(this));
    Adopt(new BitmapCodecFactoryHelper<TGABitmapCodec>(this));
}

bool RegisterBitmapCodecs()
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    if (!root)
        return false;
    RefPointer<StandardBitmapCodecFactory> factory(new StandardBitmapCodecFactory(root.Get()));
    return root->Adopt(factory.Get());
}

} // namespace KOLVO
