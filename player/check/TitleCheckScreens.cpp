/*
 * Walks the keys of a section and hands their values to the test that suits the key's name,
 * reporting through the shared check context. Objects named by a value are passed to the context's
 * Follow with the kind that is expected there. Files are resolved first and opened or decoded only
 * when found, so a missing file and a bad one give different messages. The viewport's Size is
 * stored in the context, where the picture checks read it as the limit.
 */
#include "check/TitleCheckScreens.h"

#include "check/TitleCheckControls.h"
#include "check/TitleCheckKeys.h"
#include "check/TitleCheckPictures.h"
#include "media/MediaProbe.h"
#include "render/BaseBitmap.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "storage/Path.h"

namespace KOLVO {

namespace {

// True when the reference names a file on the search path, which path then is.
bool CheckFile(TitleCheckContext& check, const TitleCheckContext::Place& place, const Fragment& reference, Path& path)
{
    // False means either that nothing is named, which is no problem here, or that the file is
    // missing and has been reported. Callers can stop on false without a message of their own.
    if (reference.IsEmpty())
        return false;
    if (check.ResolveFile(reference, path))
        return true;
    check.Problem(place,
        place.key + u" names the file " + TitleQuoted(reference.TextString()) + u", which is not on the search path");
    return false;
}

// For callers that need the report but not the path.
void CheckFile(TitleCheckContext& check, const TitleCheckContext::Place& place, const Fragment& reference)
{
    Path path;
    CheckFile(check, place, reference, path);
}

// A movie or sound the players would not open stops the screen that
// shows it, as a missing one does.
void CheckMediaFile(TitleCheckContext& check, const TitleCheckContext::Place& place, const Fragment& reference)
{
    if (reference.IsEmpty())
        return;
    Path path;
    String reason;
    // CheckFile resolves the reference again just to give its usual message for a missing file.
    if (!check.ResolveFile(reference, path))
        CheckFile(check, place, reference);
    else if (!MediaFileOpens(path, reason))
        check.Problem(place,
            place.key + u" names the file " + TitleQuoted(reference.TextString()) + u", which does not open: "
                + reason);
}

// A text written Entry(Table.loc) is looked up in that table, for every
// language, once the whole title is read.
void CheckLocalizedText(TitleCheckContext& check, const TitleCheckContext::Place& place, const Fragment& value)
{
    // Only a value with children can name a table; plain text needs no lookup.
    if (value.HasChildren())
        check.UsesText(place, value);
}

void CheckFont(TitleCheckContext& check, const TitleCheckContext::Place& place, const String& font)
{
    // Without a font script there is nothing to compare with, so no font is reported.
    Script* fonts = check.FontScript();
    if (font.IsEmpty() || !fonts)
        return;
    // The play draws such a font in the default face.
    if (!fonts->FindSection(font) && !fonts->FindSection(font + u"_W32"))
        check.Warning(place,
            place.key + u" names the font " + TitleQuoted(font) + u", which has no section: the default face is used");
}

// The body takes any position but refuses a negative side.
void CheckControlSize(
    TitleCheckContext& check, const TitleCheckContext::Place& place, const BasicArray<Fragment>& value)
{
    // Zero is allowed, so only a side below it, such as -1, is reported.
    Size size { 0, 0 };
    FragmentStream(value).ReadPoint(size);
    if (size.width < 0 || size.height < 0)
        check.Problem(place, String(u"a control's Size cannot be negative: the player refuses the control"));
}

void FollowEach(TitleCheckContext& check, Script& script, const String& section, const TitleKeyValue& key,
    TitleCheckContext::Expect expect)
{
    // All values of one key share this place, so problems with any of them point to the same key.
    TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
    for (const Fragment& value : key.fragments)
        if (!value.IsEmpty())
            check.Follow(value.TextString(), place, expect);
}

} // namespace

bool IsControlClass(const String& className)
{
    return TitleIsOneOf(className,
        { u"Control", u"ButtonControl", u"CheckboxControl", u"SoundControl", u"MovieControl", u"TimerControl",
            u"LaunchWebBrowserControl", u"OnMessageControl", u"AmbientMovieControl", u"ScrambleGame", u"SimonSaysGame",
            u"PadlockGame" });
}

bool IsAugmentationClass(const String& className)
{
    return TitleIsOneOf(className,
        { u"BlinkingButtonAugmentation", u"TextScrollAugmentation", u"NoClickThroughAugmentation",
            u"PlacementAugmentation", u"HideOnEscAugmentation" });
}

bool IsCursorClass(const String& className)
{
    return className == String(u"DravikCursor");
}

void FollowControls(TitleCheckContext& check, Script& script, const String& section)
{
    for (const TitleKeyValue& key : TitleKeysOf(script, section))
        if (key.name.EqualsNoCase(String(u"Control")))
            FollowEach(check, script, section, key, TitleCheckContext::Expect::Control);
}

void CheckViewport(TitleCheckContext& check, Script& script, const String& section)
{
    // Stays empty until a Cursor key gives a name, and is tested after the loop because that key
    // may stand anywhere in the section.
    String cursor;
    // The font cache and the cursor are made beside the top-level controls.
    String fonts = check.FontCacheName();
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        // Only the first Cursor key counts. If it has no name, the loop goes on and the missing
        // cursor is reported at the end.
        if (key.name.EqualsNoCase(String(u"Cursor")) && key.occurrence == 0) {
            String name = TitleFirstText(key.fragments);
            if (name.IsEmpty())
                continue;
            // Kept even when the name clashes with the font cache, so that the viewport is not
            // also reported as having no cursor.
            cursor = name;
            if (name.EqualsNoCase(fonts))
                check.Problem(place,
                    String(u"the cursor ") + TitleQuoted(name)
                        + u" has the name of the font cache, which the viewport made first: the player refuses it");
            check.Follow(name, place, TitleCheckContext::Expect::Cursor);
        } else if (key.name.EqualsNoCase(String(u"Title")) && !key.fragments.empty()) {
            CheckLocalizedText(check, place, key.fragments.front());
        } else if (key.name.EqualsNoCase(String(u"Size")) && key.occurrence == 0) {
            // The screen is a bitmap of this size, so it is held to a bitmap's
            // sides; what does not read keeps the player's own default.
            Size size { 640, 480 };
            FragmentStream(key.fragments).ReadPoint(size);
            constexpr int32_t most = int32_t(BaseBitmap::kMaxSide);
            // Both ends are allowed: a side of 1 passes and 0.5 does not. When either side fails,
            // SetScreenSize is not called and the context keeps the size it had.
            auto fits = [](float side) { return side >= 1 && side <= float(most); };
            if (!fits(size.width) || !fits(size.height))
                check.Problem(
                    place, String(u"the viewport's Size is not a width and a height from 1 to ").AppendInt(most));
            else
                check.SetScreenSize(size);
        }
    }
    if (cursor.IsEmpty())
        check.Problem({ &script, section, String(), 0 },
            String(u"the viewport ") + TitleQuoted(section) + u" names no Cursor, which it needs");
    FollowControls(check, script, section);
    CheckControlTree(check, script, section, { fonts, cursor });
}

// The keys every control reads, the looks of buttons and checkboxes
// included (their names end in the control key's), and the media files.
void CheckControl(TitleCheckContext& check, Script& script, const String& section)
{
    // The class changes three cases below: whether SubControl is followed, whether a bitmap is
    // judged as a cursor sheet, and whether a second Movie value is a file.
    String className = TitleClassOf(script, section);
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        // front() must not be called on an empty array, so keys without a value are passed over
        // here.
        if (key.fragments.empty())
            continue;
        const Fragment& first = key.fragments.front();
        // The first branch that matches takes the key. Some branches want the exact name and
        // others only its ending, so one branch covers every key whose name ends in Bitmap, Font
        // or Text.
        if (key.name.EqualsNoCase(String(u"Control"))
            || (key.name.EqualsNoCase(String(u"SubControl")) && className == String(u"OnMessageControl")))
            FollowEach(check, script, section, key, TitleCheckContext::Expect::Control);
        else if (key.name.EqualsNoCase(String(u"Size")) && key.occurrence == 0)
            CheckControlSize(check, place, key.fragments);
        else if (key.name.EqualsNoCase(String(u"Augmentation")))
            FollowEach(check, script, section, key, TitleCheckContext::Expect::Augmentation);
        else if (key.name.EndsWithNoCase(String(u"Bitmap"))) {
            Path path;
            // The picture is decoded only when the file was found, so a missing file gives one
            // problem and not two.
            if (CheckFile(check, place, first, path))
                CheckPicture(check, place, key.fragments, path, IsCursorClass(className));
        } else if (key.name.EqualsNoCase(String(u"SelectionMask"))) {
            Path path;
            if (CheckFile(check, place, first, path))
                CheckSelectionMask(check, place, key.fragments, path);
        } else if (key.name.EndsWithNoCase(String(u"Font")))
            CheckFont(check, place, first.TextString());
        else if (key.name.EndsWithNoCase(String(u"Text")))
            CheckLocalizedText(check, place, first);
        else if (key.name.EqualsNoCase(String(u"Sound")))
            CheckMediaFile(check, place, first);
        else if (key.name.EqualsNoCase(String(u"Movie"))) {
            // The first value is a file for every class of control.
            CheckMediaFile(check, place, first);
            // A candidate of the ambient control gives a weight second.
            if (key.fragments.size() > 1 && className != String(u"AmbientMovieControl"))
                CheckMediaFile(check, place, key.fragments[1]);
        }
    }
}

// Looks at the media files only. What happens when such a state has nothing to play is judged with
// its graph, by ImmediateProgress in the checks of the states.
void CheckFullscreenMovieState(TitleCheckContext& check, Script& script, const String& section)
{
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        bool movie = key.name.EqualsNoCase(String(u"Movie"));
        if (!movie && !key.name.EqualsNoCase(String(u"Sound")))
            continue;
        // Movie may name two files and Sound one; values beyond that are not looked at. The size
        // test keeps the loop inside shorter values.
        for (size_t i = 0; i < key.fragments.size() && i < (movie ? 2u : 1u); ++i)
            CheckMediaFile(check, place, key.fragments[i]);
    }
}

} // namespace KOLVO
