#include "check/TitleCheckPictures.h"

#include "check/TitleCheckKeys.h"
#include "codecs/BitmapCodec.h"
#include "codecs/BitmapCodecFactory.h"
#include "codecs/FileBitmapStream.h"
#include "codecs/PixelFormat.h"
#include "render/BitmapMask.h"
#include "script/Fragment.h"
#include "storage/File.h"
#include "storage/Path.h"

#include <cmath>
#include <vector>

namespace KOLVO {

namespace {

// Loads the picture as the play would, into memory of its own; the size
// when it loads, else the reason.
bool DecodePicture(const Path& path, Size& size, String& reason)
{
    RegisterBitmapCodecs();
    RefPointer<ObjectFactory> root = GetObjectFactory();
    RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
    if (!root || !file) {
        reason = u"it cannot be opened";
        return false;
    }
    BitmapCodec::LoadArgs args;
    args.stream = new FileBitmapStream(file.Get());
    RefPointer<BitmapCodec> codec = root->CreateAs<BitmapCodec>(&args);
    if (!codec) {
        reason = args.refusal.IsEmpty() ? String(u"it is no BMP, JPEG, PCX or TGA file") : args.refusal;
        return false;
    }
    RefPointer<BitmapCodec::Header> header = codec->GetHeader() ? codec->GetHeader() : codec->ReadHeader();
    if (!header) {
        reason = codec->Refusal();
        return false;
    }
    size = { header->width, header->height };
    BitmapInfo target;
    target.width = std::ceil(size.width);
    target.height = std::ceil(size.height);
    target.pitch = int32_t(target.width) * 4;
    target.format = kPixelFormatARGB8888;
    std::vector<uint8_t> pixels(size_t(target.pitch) * size_t(target.height));
    target.pixels = pixels.data();
    if (!codec->Decode(target, nullptr)) {
        reason = codec->Refusal().IsEmpty() ? String(u"it cannot be decoded") : codec->Refusal();
        return false;
    }
    return true;
}

bool PicksAPart(const BasicArray<Fragment>& value)
{
    for (size_t i = 1; i < value.size(); ++i)
        if (value[i].TextString() == String(u"Rect"))
            return true;
    return false;
}

String Pixels(float count)
{
    return String().AppendInt(int32_t(std::ceil(count))) + u" pixels";
}

} // namespace

void CheckPicture(TitleCheckContext& check, const TitleCheckContext::Place& place, const BasicArray<Fragment>& value,
    const Path& path, bool cursorSheet)
{
    String what = String(cursorSheet ? u"the cursor sheet " : u"the picture ") + TitleQuoted(value[0].TextString());
    Size size;
    String reason;
    if (!DecodePicture(path, size, reason)) {
        check.Problem(place, place.key + u" names " + what + u", which cannot be loaded: " + reason);
        return;
    }
    Size screen = check.ScreenSize();
    if (std::ceil(size.width) > screen.width) {
        String wide = place.key + u" names " + what + u", which is " + Pixels(size.width) + u" wide, wider than ";
        check.Problem(place,
            wide + (cursorSheet ? u"the viewport (" : u"the viewport's screen (") + Pixels(screen.width)
                + u"): the player refuses it");
        return;
    }
    if (std::ceil(size.height) > screen.height && !cursorSheet && !PicksAPart(value))
        check.Warning(place,
            place.key + u" names " + what + u", which is " + Pixels(size.height)
                + u" tall, taller than the viewport's screen (" + Pixels(screen.height)
                + u"): only a part of it can show");
}

void CheckSelectionMask(
    TitleCheckContext& check, const TitleCheckContext::Place& place, const Fragment& reference, const Path& path)
{
    RefPointer<BitmapMask> mask(new BitmapMask);
    String reason;
    if (!mask->Load(path, &reason))
        check.Problem(place,
            place.key + u" names the mask " + TitleQuoted(reference.TextString()) + u", which cannot be loaded: "
                + reason);
}

} // namespace KOLVO
