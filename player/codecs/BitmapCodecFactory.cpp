/*
 * Finds a codec for a picture and puts failures into words. A request by path is turned into one
 * by stream and passed to the inherited factory, which picks among the adopted BMP, PCX, JPEG and
 * TGA codecs. RegisterBitmapCodecs must have hung this factory below the root one before such
 * requests can be served.
 */
#include "codecs/BitmapCodecFactory.h"

#include "codecs/BMPBitmapCodec.h"
#include "codecs/BitmapLoadArgs.h"
#include "codecs/FileBitmapStream.h"
#include "codecs/JPEGBitmapCodec.h"
#include "codecs/PCXBitmapCodec.h"
#include "codecs/TGABitmapCodec.h"
#include "core/ErrorReporting.h"
#include "storage/File.h"
#include "storage/SaveFile.h"

namespace KOLVO {

namespace {

constexpr uint64_t kErrorImageNotOpened = MakeErrorCode(9, 7, 1, 1);
constexpr uint64_t kErrorImageNotRead = MakeErrorCode(9, 7, 2, 1);

} // namespace

BitmapCodecFactory::BitmapCodecFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

// Requests without a path to load, including null arguments, go straight to the inherited Create.
// codecArgs carries data both ways: it takes the stream in and brings back the refusal that the
// error report uses.
Object* BitmapCodecFactory::Create(const std::type_info& type, ObjectFactoryArgs* args)
{
    auto* load = dynamic_cast<BitmapLoadArgs*>(args);
    if (!load || type != typeid(BitmapCodec))
        return RecursiveObjectFactoryHelper<BitmapCodec>::Create(type, args);
    String name = DisplayName(load->path);
    RefPointer<File> file = load->path.OpenFile(kOpenRead | kOpenShareRead, false);
    if (!file) {
        ReportError(kErrorImageNotOpened, String(u"the picture ") + name + u" cannot be opened");
        return nullptr;
    }
    BitmapCodec::LoadArgs codecArgs;
    codecArgs.flags = load->flags;
    codecArgs.stream = new FileBitmapStream(file.Get());
    codecArgs.colour = load->keyColour;
    Object* made = RecursiveObjectFactoryHelper<BitmapCodec>::Create(type, &codecArgs);
    if (!made)
        ReportError(kErrorImageNotRead, PictureRefusal(name, codecArgs.refusal));
    return made;
}

// An empty reason means no codec took the file for its own kind, so the text names the kinds that
// are read.
String PictureRefusal(const String& name, const String& reason)
{
    if (reason.IsEmpty())
        return String(u"the picture ") + name + u" is no BMP, JPEG, PCX or TGA file";
    return String(u"the picture ") + name + u" cannot be read: " + reason;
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

// A repeated call finds that the root can already create codecs and adds no second factory.
bool RegisterBitmapCodecs()
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    if (!root)
        return false;
    if (root->CanCreate(typeid(BitmapCodec)))
        return true;
    RefPointer<StandardBitmapCodecFactory> factory(new StandardBitmapCodecFactory(root.Get()));
    return root->Adopt(factory.Get());
}

} // namespace KOLVO
