/*
 * Decodes the image files a script value names and compares their size with the screen and with
 * the value's own Rect. Both checks take a value whose first fragment is the file and whose later
 * ones are options, so the option loops start at index 1. The value must not be empty, because its
 * first fragment is read without a test. A failed load ends a check at once, since the later tests
 * need the size.
 */
#include "check/TitleCheckPictures.h"

#include "check/TitleCheckKeys.h"
#include "codecs/BitmapCodec.h"
#include "codecs/BitmapCodecFactory.h"
#include "codecs/FileBitmapStream.h"
#include "codecs/PixelFormat.h"
#include "render/BitmapMask.h"
#include "script/Fragment.h"
#include "script/FragmentStream.h"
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
    // The file is declared ahead of args and codec, so it is released after them when the function
    // returns.
    RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
    if (!root || !file) {
        reason = u"it cannot be opened";
        return false;
    }
    BitmapCodec::LoadArgs args;
    args.stream = new FileBitmapStream(file.Get());
    RefPointer<BitmapCodec> codec = root->CreateAs<BitmapCodec>(&args);
    if (!codec) {
        // args works both ways: it carries the stream in and may bring back a refusal, which is
        // preferred to the general reason.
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
    // The sides may be fractions and are rounded up, so that the buffer has room for a last
    // partial column or row. A picture of 640 x 480 gets a pitch of 2560 and a buffer of 1,228,800
    // bytes.
    target.width = std::ceil(size.width);
    target.height = std::ceil(size.height);
    target.pitch = int32_t(target.width) * 4;
    target.format = kPixelFormatARGB8888;
    std::vector<uint8_t> pixels(size_t(target.pitch) * size_t(target.height));
    target.pixels = pixels.data();
    // The pixels are thrown away on return. Decoding them shows faults in the picture data that a
    // readable header does not.
    if (!codec->Decode(target, nullptr)) {
        reason = codec->Refusal().IsEmpty() ? String(u"it cannot be decoded") : codec->Refusal();
        return false;
    }
    return true;
}

// Looks for the word alone and reads no numbers. CheckPicture needs it just to hold back the
// warning about tall pictures.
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

String Sides(Size size)
{
    return String().AppendInt(int32_t(std::ceil(size.width))) + u" x " + Pixels(size.height);
}

// The value's Rect(l, t, r, b), when it gives one: a rect without width or
// height gives none, as the player reads it.
bool GivenRect(const BasicArray<Fragment>& value, Rect& rect)
{
    // The first unquoted Rect decides, and later ones are not looked at.
    for (size_t i = 1; i < value.size(); ++i) {
        if (value[i].TextString() != String(u"Rect") || value[i].IsQuoted())
            continue;
        rect = {};
        FragmentStream(value[i]).ReadRect(rect);
        return !rect.IsDegenerate();
    }
    return false;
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
    // Each refusal returns, so a picture gets at most one problem. The width is compared after
    // rounding up: on a screen 640 wide, a picture of 640.5 counts as 641 and is refused.
    if (std::ceil(size.width) > screen.width) {
        String wide = place.key + u" names " + what + u", which is " + Pixels(size.width) + u" wide, wider than ";
        check.Problem(place,
            wide + (cursorSheet ? u"the viewport (" : u"the viewport's screen (") + Pixels(screen.width)
                + u"): the player refuses it");
        return;
    }
    Rect part;
    if (GivenRect(value, part) && !part.LiesWithin(size.width, size.height)) {
        check.Problem(place,
            place.key + u" names " + what + u" with a Rect outside it (it is " + Sides(size)
                + u"): the player refuses it");
        return;
    }
    // Height alone never refuses a picture. One of 640 x 900 on a 640 x 480 screen gets this
    // warning, unless it is a cursor sheet or its value has a Rect.
    if (std::ceil(size.height) > screen.height && !cursorSheet && !PicksAPart(value))
        check.Warning(place,
            place.key + u" names " + what + u", which is " + Pixels(size.height)
                + u" tall, taller than the viewport's screen (" + Pixels(screen.height)
                + u"): only a part of it can show");
}

void CheckSelectionMask(TitleCheckContext& check, const TitleCheckContext::Place& place,
    const BasicArray<Fragment>& value, const Path& path)
{
    String what = String(u"the mask ") + TitleQuoted(value[0].TextString());
    RefPointer<BitmapMask> mask(new BitmapMask);
    String reason;
    if (!mask->Load(path, &reason)) {
        check.Problem(place, place.key + u" names " + what + u", which cannot be loaded: " + reason);
        return;
    }
    // The spots are taken from the mask, relative to its Rect's corner.
    Size size = mask->GetSize();
    // Without a Rect in the value, the whole mask is the area the spots are held to.
    Rect area { 0, 0, size.width, size.height };
    if (GivenRect(value, area) && !area.LiesWithin(size.width, size.height)) {
        check.Problem(place,
            place.key + u" names " + what + u" with a Rect outside it (it is " + Sides(size)
                + u"): the player refuses it");
        return;
    }
    for (size_t i = 1; i < value.size(); ++i) {
        String word = value[i].TextString();
        if (value[i].IsQuoted() || (word != String(u"HotSpot") && word != String(u"ColdSpot")))
            continue;
        Point spot;
        FragmentStream(value[i]).ReadPoint(spot);
        // The spot is moved by the area's corner before the test. With Rect(100, 50, 200, 150), a
        // spot at 10, 20 is tested as 110, 70 and passes, while one at 120, 20 becomes 220, 70 and
        // is reported. The loop goes on, so each spot outside gets a problem of its own.
        if (!area.ContainsPoint({ spot.x + area.left, spot.y + area.top }))
            check.Problem(place,
                place.key + u": the " + word + u" of " + what + u" lies outside the part of it that is used ("
                    + Sides({ area.Width(), area.Height() }) + u"): the player refuses it");
    }
}

} // namespace KOLVO
