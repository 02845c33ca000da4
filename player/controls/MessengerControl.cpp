/*
 * Connects a script section to the body of a control: it applies the section's keys, makes
 * bitmaps, masks and fonts, answers messages and builds the child controls. Init has to run first,
 * because the body is reached through the control pointer it finds. ApplyScript sets plain
 * properties at once but only stores the bitmap, mask and font values, from which LoadResources
 * later makes the objects. Bitmap and Font messages replace the same stored values and load them
 * at once if the body is live.
 */
#include "controls/MessengerControl.h"

#include "codecs/BitmapLoadArgs.h"
#include "controls/BitmapSelectionMask.h"
#include "controls/ControlErrors.h"
#include "controls/FontCache.h"
#include "messenger/MessengerFactory.h"
#include "render/Bitmap.h"
#include "render/Control.h"
#include "render/ControlAugmentation.h"
#include "render/ControlBody.h"
#include "render/ControlManager.h"
#include "render/Font.h"
#include "script/Script.h"
#include "script/ScriptContext.h"
#include "script/ScriptKeyEnumerators.h"

#include <cmath>

namespace KOLVO {

namespace {

// Compares the hashes first as a quick test, then the text, because two different words can share
// a hash. The text has to match exactly, case included.
bool Is(const Fragment& fragment, std::u16string_view word)
{
    return fragment.Hash() == KeywordHash(word) && fragment.View() == word;
}

String FileText(const Fragment& fragment)
{
    return fragment.TextString();
}

} // namespace

MessengerControl::MessengerControl(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

MessengerControl::~MessengerControl() = default;

bool MessengerControl::Init()
{
    // The messenger and the control are two bases of one object, so this casts sideways from one
    // to the other. It cannot move to the constructor, where dynamic_cast does not yet see the
    // derived class that joins them.
    m_control = dynamic_cast<Control*>(this);
    if (!m_control) {
        ReportControlError(kControlErrorNotAControl, String(u"The object ") + Describe() + u" has no control part");
        return false;
    }
    return Messenger::Init();
}

// Gives null until Init has found the control, so callers test the result before using it.
ControlBody* MessengerControl::GetControlBody() const
{
    return m_control ? m_control->GetBody() : nullptr;
}

bool MessengerControl::IsLive() const
{
    ControlBody* body = GetControlBody();
    return body && body->IsLive();
}

// Leaves out untouched when it returns false, whether the script, the key or its value is missing.
// One stream can therefore serve many keys, as long as it is read only after a true result.
bool MessengerControl::ReadKey(const String& key, FragmentStream& out)
{
    Script* script = GetScript();
    BasicArray<Fragment>* fragments = nullptr;
    if (!script || !script->GetKey(GetSectionName(), key, fragments) || !fragments)
        return false;
    out = FragmentStream(*fragments);
    return true;
}

bool MessengerControl::HasKey(const String& key)
{
    FragmentStream stream;
    return ReadKey(key, stream);
}

// Always returns false, so a caller can report the key and give up in one return statement.
bool MessengerControl::Refused(const String& what)
{
    ReportControlError(kControlErrorKey, String(u"The value of ") + what + u" is refused by " + Describe());
    return false;
}

// Takes the keys in a fixed order and stops at the first value the body refuses. Properties set
// before that point stay set, and the stored bitmap, mask and font values, which come last, are
// then not updated.
bool MessengerControl::ApplyScript(ControlManager* manager)
{
    ControlBody* body = GetControlBody();
    if (!body)
        return false;
    // Comes before the section lookup, so a control without a section gets mouse input too.
    body->AddInputFlags(kInputMouse);
    Script* script = GetScript();
    if (!script || !script->FindSection(GetSectionName()))
        return body->SetEnabled(true) && body->SetVisible(true) && body->SetActive(true);

    FragmentStream stream;
    // Position and size fall back to what the body has now, while the later keys fall back to
    // fixed defaults. Applying a section that has lost both keys therefore leaves the position
    // alone but turns the colour black.
    Point position = body->GetPosition();
    if (ReadKey(u"Position", stream))
        stream.ReadPoint(position);
    if (!body->SetPosition(position))
        return Refused(u"Position");
    Size size = body->GetSize();
    if (ReadKey(u"Size", stream))
        stream.ReadPoint(size);
    if (!body->SetSize(size))
        return Refused(u"Size");
    bool hasColour = ReadKey(u"Color", stream);
    Colour colour { 0, 0, 0, 1 };
    if (hasColour)
        stream.ReadColor(colour);
    if (!body->SetColor(colour.red, colour.green, colour.blue, 1))
        return Refused(u"Color");
    // The Color key picks the default: with neither key the control is transparent, with Color
    // alone it is opaque, and a Transparent key can override either.
    bool transparent = !hasColour;
    if (ReadKey(u"Transparent", stream))
        stream.ReadBool(transparent);
    if (!body->SetTransparent(transparent))
        return Refused(u"Transparent");
    bool enabled = true;
    if (ReadKey(u"Enable", stream))
        stream.ReadBool(enabled);
    if (!body->SetEnabled(enabled))
        return Refused(u"Enable");
    bool visible = true;
    if (ReadKey(u"Visible", stream))
        stream.ReadBool(visible);
    if (!body->SetVisible(visible))
        return Refused(u"Visible");
    bool active = true;
    if (ReadKey(u"Active", stream))
        stream.ReadBool(active);
    if (!body->SetActive(active))
        return Refused(u"Active");
    CursorKind cursor = kCursorDefault;
    if (ReadKey(u"Cursor", stream))
        stream.ReadCursorKind(cursor);
    if (!body->SetCursorShape(cursor, 0))
        return Refused(u"Cursor");
    String text;
    if (ReadKey(u"Text", stream))
        stream.ReadString(text);
    if (!body->SetText(text))
        return Refused(u"Text");
    HorizontalAlignment horizontal = kAlignLeft;
    if (ReadKey(u"HorizontalAlignment", stream))
        stream.ReadHorizontalAlignment(horizontal);
    if (!body->SetHorizontalAlignment(horizontal))
        return Refused(u"HorizontalAlignment");
    VerticalAlignment vertical = kAlignTop;
    if (ReadKey(u"VerticalAlignment", stream))
        stream.ReadVerticalAlignment(vertical);
    if (!body->SetVerticalAlignment(vertical))
        return Refused(u"VerticalAlignment");
    // Each of the three stored values is emptied before its key is read, so a key that has gone
    // from the section leaves no old value for LoadResources to find.
    BasicArray<Fragment>* fragments = nullptr;
    m_bitmapValue.clear();
    if (script->GetKey(GetSectionName(), String(u"Bitmap"), fragments) && fragments)
        m_bitmapValue = *fragments;
    m_maskValue.clear();
    if (script->GetKey(GetSectionName(), String(u"SelectionMask"), fragments) && fragments)
        m_maskValue = *fragments;
    m_fontName = String();
    if (ReadKey(u"Font", stream))
        stream.ReadString(m_fontName);
    return true;
}

// The first fragment of the value names the file and the others are options. An empty value
// succeeds with a null bitmap, so true does not mean that there is a bitmap. The source rect
// counts only while hasRect is true.
bool MessengerControl::LoadBitmap(
    const BasicArray<Fragment>& value, RefPointer<Bitmap>& bitmap, Rect& source, bool& hasRect)
{
    bitmap = nullptr;
    source = {};
    hasRect = false;
    if (value.empty() || value[0].IsEmpty())
        return true;
    ControlBody* body = GetControlBody();
    // The factory belongs to the manager, so a named bitmap cannot load while the body has none.
    // That case returns false without a report.
    ControlManager* manager = body ? body->GetManager() : nullptr;
    RecursiveObjectFactory* factory = manager ? manager->GetFactory() : nullptr;
    if (!factory)
        return false;
    Bitmap::LoadArgs args;
    if (!ResolveFile(value[0], args.path)) {
        ReportControlError(kControlErrorBitmap,
            String(u"The bitmap file ") + FileText(value[0]) + u" of " + Describe() + u" is not found");
        return false;
    }
    for (size_t i = 1; i < value.size(); ++i) {
        const Fragment& item = value[i];
        if (Is(item, u"TransparentColor")) {
            Colour key { 0, 0, 0, 1 };
            FragmentStream(item).ReadColor(key);
            args.flags |= kBitmapColourKey;
            args.keyColour = key;
        } else if (Is(item, u"Rect")) {
            // A degenerate Rect counts as none and selects the whole bitmap. With several Rect
            // options the last one decides, so a degenerate one at the end cancels those before
            // it.
            Rect rect;
            FragmentStream(item).ReadRect(rect);
            hasRect = !rect.IsDegenerate();
            if (hasRect)
                source = rect;
        }
    }
    bitmap = factory->CreateAs<Bitmap>(&args);
    if (!bitmap) {
        ReportControlError(kControlErrorBitmap,
            String(u"The bitmap file ") + FileText(value[0]) + u" of " + Describe() + u" cannot be loaded");
        return false;
    }
    // The image size is known only after loading, so the rect is checked here. The bitmap is
    // dropped on failure, so the caller never gets one together with false.
    if (hasRect) {
        BitmapInfo info = bitmap->GetInfo();
        if (!source.LiesWithin(info.width, info.height)) {
            bitmap = nullptr;
            ReportControlError(kControlErrorBitmap,
                String(u"The Rect of the bitmap ") + FileText(value[0]) + u" of " + Describe()
                    + u" lies outside the image");
            return false;
        }
    }
    return true;
}

// Builds a mask from a file, an optional Rect and an optional choice of the deciding pixel value.
// As with bitmaps, an empty value succeeds with null.
bool MessengerControl::LoadSelectionMask(const BasicArray<Fragment>& value, RefPointer<SelectionMask>& mask)
{
    mask = nullptr;
    if (value.empty() || value[0].IsEmpty())
        return true;
    auto fail = [&](const char16_t* why) {
        ReportControlError(
            kControlErrorMask, String(u"The selection mask ") + FileText(value[0]) + u" of " + Describe() + u" " + why);
        return false;
    };
    BitmapMask::LoadArgs args;
    if (!ResolveFile(value[0], args.path))
        return fail(u"is not found");
    // Unlike a bitmap, the mask does not need the manager's factory. A missing factory ends in the
    // same report as a file that fails to load.
    RefPointer<ObjectFactory> root = GetObjectFactory();
    RefPointer<BitmapMask> values = root ? root->CreateAs<BitmapMask>(&args) : nullptr;
    if (!values)
        return fail(u"cannot be loaded");
    // The rect is settled in a pass of its own, because the spots below are measured from its
    // corner. A Rect may therefore stand after a HotSpot in the value. Without a usable one the
    // whole mask serves.
    Size size = values->GetSize();
    Rect rect { 0, 0, size.width, size.height };
    for (size_t i = 1; i < value.size(); ++i)
        if (Is(value[i], u"Rect")) {
            Rect given;
            FragmentStream(value[i]).ReadRect(given);
            if (!given.IsDegenerate()) {
                if (!given.LiesWithin(size.width, size.height))
                    return fail(u"has a Rect outside the mask");
                rect = given;
            }
        }
    // These defaults hold when the value has no spot or pixel option. All four options write the
    // same two variables, so the last one in the value wins.
    uint8_t selector = 0;
    bool hitWhenEqual = true;
    for (size_t i = 1; i < value.size(); ++i) {
        const Fragment& item = value[i];
        bool hot = Is(item, u"HotSpot");
        if (hot || Is(item, u"ColdSpot")) {
            Point spot;
            FragmentStream(item).ReadPoint(spot);
            // Spots are relative to the rect. With a rect starting at 10, 20, a HotSpot of 5.5, 3
            // becomes 15.5, 23, and rounding down reads the pixel at 15, 23.
            Point inMask { spot.x + rect.left, spot.y + rect.top };
            if (!rect.ContainsPoint(inMask))
                return fail(hot ? u"has a HotSpot outside its rect" : u"has a ColdSpot outside its rect");
            selector = values->GetPixel({ std::floor(inMask.x), std::floor(inMask.y) });
            hitWhenEqual = hot;
            continue;
        }
        hot = Is(item, u"HotPixel");
        if (hot || Is(item, u"ColdPixel")) {
            uint32_t pixel = 0;
            FragmentStream(item).ReadUnsigned(pixel);
            // Keeps only the low eight bits, so 259 becomes 3.
            selector = uint8_t(pixel);
            hitWhenEqual = hot;
        }
    }
    mask = new BitmapSelectionMask(values.Get(), rect, selector, hitWhenEqual);
    return true;
}

// An empty name succeeds with a null font, so a control that names no font does not need a font
// cache.
bool MessengerControl::FindFont(const String& name, RefPointer<Font>& font)
{
    font = nullptr;
    if (name.IsEmpty())
        return true;
    FontCache* cache = FontCache::Find(*this);
    if (!cache) {
        ReportControlError(kControlErrorFont, String(u"No font cache serves the font ") + name + u" of " + Describe());
        return false;
    }
    font = cache->GetFont(name);
    if (!font) {
        ReportControlError(kControlErrorFont, String(u"The font ") + name + u" of " + Describe() + u" cannot be made");
        return false;
    }
    return true;
}

// An empty value hands the body a null bitmap. A failed load returns before the body is touched.
bool MessengerControl::ApplyBitmap()
{
    ControlBody* body = GetControlBody();
    if (!body)
        return false;
    RefPointer<Bitmap> bitmap;
    Rect source;
    bool hasRect = false;
    if (!LoadBitmap(m_bitmapValue, bitmap, source, hasRect))
        return false;
    return body->SetBitmap(bitmap.Get(), hasRect ? &source : nullptr);
}

bool MessengerControl::ApplyFont()
{
    ControlBody* body = GetControlBody();
    if (!body)
        return false;
    RefPointer<Font> font;
    if (!FindFont(m_fontName, font))
        return false;
    return body->SetFont(font.Get());
}

// Works in the order bitmap, mask, font and stops at the first failure, without undoing the steps
// already done.
bool MessengerControl::LoadResources()
{
    ControlBody* body = GetControlBody();
    if (!body)
        return false;
    if (!ApplyBitmap())
        return false;
    // A mask that the control did not load from its own value (a button's
    // whole-rect mask, an augmentation's) stays.
    if (!m_maskValue.empty()) {
        // A value with an empty file name gives a null mask here, which is passed on to the body
        // like a loaded one.
        RefPointer<SelectionMask> mask;
        if (!LoadSelectionMask(m_maskValue, mask) || !body->SetSelectionMask(mask.Get()))
            return false;
    } else if (dynamic_cast<BitmapSelectionMask*>(body->GetSelectionMask().Get())) {
        body->SetSelectionMask(nullptr);
    }
    return ApplyFont();
}

void MessengerControl::ReleaseResources()
{
    UnloadResources();
}

// Forgets the stored values without touching the body; dropping what is already loaded is left to
// ReleaseResources.
void MessengerControl::ClearResources()
{
    // The mask value stays: the mask is only released, and loads again when
    // the control next becomes live.
    m_bitmapValue.clear();
    m_fontName = String();
}

// The value is stored before it is loaded and is not rolled back, so after a failed load the next
// LoadResources tries it again. While the control is not live this returns true without looking at
// the file, and a bad name shows up only later.
bool MessengerControl::SetBitmapValue(const BasicArray<Fragment>& value)
{
    m_bitmapValue = value;
    if (!IsLive())
        return true;
    return ApplyBitmap();
}

// Stores first and loads second, with the same results on failure as SetBitmapValue.
bool MessengerControl::SetFontName(const String& name)
{
    m_fontName = name;
    if (!IsLive())
        return true;
    return ApplyFont();
}

// The base class sees the message first and its answer is final, a failure included. Only a
// message it does not handle is tried as a control message.
int MessengerControl::Execute(const Fragment& action, Messenger* sender)
{
    int result = Messenger::Execute(action, sender);
    if (result != kActionNotHandled)
        return result;
    return ExecuteControlMessage(action);
}

int MessengerControl::ExecuteControlMessage(const Fragment& action)
{
    ControlBody* body = GetControlBody();
    if (!body || action.Hash() == 0)
        return kActionNotHandled;
    FragmentStream args(action);
    // A value the body refuses gives kActionFailed, not kActionNotHandled. The message counts as
    // handled, so a derived class that tests for kActionNotHandled does not try it again.
    auto answer = [](bool ok) { return ok ? kActionDone : kActionFailed; };
    if (Is(action, u"Position")) {
        // The property messages load the present value before reading the arguments, so it stays
        // in place wherever the reader writes nothing.
        Point p = body->GetPosition();
        args.ReadPoint(p);
        return answer(body->SetPosition(p));
    }
    if (Is(action, u"Size")) {
        Size s = body->GetSize();
        args.ReadPoint(s);
        return answer(body->SetSize(s));
    }
    if (Is(action, u"Rectangle")) {
        Rect r = body->GetBounds();
        args.ReadRect(r);
        return answer(body->SetBounds(r));
    }
    if (Is(action, u"SubRect")) {
        // Changes only the part of the present bitmap that is shown. It therefore fails without a
        // bitmap, and the new rect has to lie within the image before the body gets it.
        RefPointer<Bitmap> bitmap;
        Rect source;
        body->GetBitmap(bitmap, source);
        args.ReadRect(source);
        if (!bitmap)
            return kActionFailed;
        BitmapInfo info = bitmap->GetInfo();
        if (!source.LiesWithin(info.width, info.height))
            return kActionFailed;
        return answer(body->SetSourceRect(&source));
    }
    if (Is(action, u"Visible")) {
        bool v = (body->GetStateFlags() & kBodyVisible) != 0;
        args.ReadBool(v);
        return answer(body->SetVisible(v));
    }
    if (Is(action, u"Enable")) {
        bool v = (body->GetStateFlags() & kBodyEnabled) != 0;
        args.ReadBool(v);
        return answer(body->SetEnabled(v));
    }
    if (Is(action, u"Active")) {
        bool v = (body->GetStateFlags() & kBodyActive) != 0;
        args.ReadBool(v);
        return answer(body->SetActive(v));
    }
    if (Is(action, u"Transparent")) {
        bool v = (body->GetAppearanceFlags() & kBodyTransparencyRequested) != 0;
        args.ReadBool(v);
        return answer(body->SetTransparent(v));
    }
    if (Is(action, u"Focus")) {
        bool v = body->HasFocus();
        args.ReadBool(v);
        return answer(body->SetFocus(v));
    }
    if (Is(action, u"Color")) {
        Colour c = body->GetColor();
        args.ReadColor(c);
        // Alpha is fixed at 1 here as in ApplyScript, so an alpha read from the arguments has no
        // effect.
        return answer(body->SetColor(c.red, c.green, c.blue, 1));
    }
    if (Is(action, u"Cursor")) {
        CursorKind kind = CursorKind(body->GetCursorShapeId());
        args.ReadCursorKind(kind);
        return answer(body->SetCursorShape(kind, 0));
    }
    if (Is(action, u"Text")) {
        String text = body->GetText();
        args.ReadString(text);
        return answer(body->SetText(text));
    }
    if (Is(action, u"Font")) {
        // The present name comes from this class, not from the body. Going through SetFontName
        // keeps the stored name up to date, so a later LoadResources finds the same font.
        String name = m_fontName;
        args.ReadString(name);
        return answer(SetFontName(name));
    }
    if (Is(action, u"HorizontalAlignment")) {
        HorizontalAlignment h = HorizontalAlignment(body->GetHorizontalAlignment());
        args.ReadHorizontalAlignment(h);
        return answer(body->SetHorizontalAlignment(h));
    }
    if (Is(action, u"VerticalAlignment")) {
        VerticalAlignment v = VerticalAlignment(body->GetVerticalAlignment());
        args.ReadVerticalAlignment(v);
        return answer(body->SetVerticalAlignment(v));
    }
    // The children of the action form the whole value, file name first. With no children the value
    // is empty, which sets a null bitmap on a live body.
    if (Is(action, u"Bitmap"))
        return answer(SetBitmapValue(action.Children()));
    if (Is(action, u"ToFront")) {
        body->PlaceInFrontOf(nullptr);
        return kActionDone;
    }
    if (Is(action, u"ResizeToFitText")) {
        // A message without a number passes a width of 0.
        uint32_t width = 0;
        args.ReadUnsigned(width);
        return answer(body->SizeToText(float(width)));
    }
    if (Is(action, u"ResizeHeightToFitText"))
        return answer(body->SizeToTextAtWidth());
    if (Is(action, u"Clear")) {
        // The values are cleared before the release, so a later load has no old bitmap or font to
        // bring back. Both calls are virtual, which lets a derived class drop its own values too.
        ClearResources();
        ReleaseResources();
        return kActionDone;
    }
    return kActionNotHandled;
}

// This object is both the parent messenger and the holder of the new controls, while its control
// part is the parent they attach to.
bool MessengerControl::CreateChildren()
{
    if (!m_control)
        return false;
    return CreateControls(*this, *m_control, GetScript(), GetSectionName(), String(u"Control"), *this, m_children);
}

// Makes each control named under the key, attaches it, adds its augmentations, hands it to the
// holder and the list, then descends into its own children. The first failure ends the whole run,
// and controls already listed stay in the list. No script means no children and counts as success.
bool MessengerControl::CreateControls(Messenger& parentMessenger, Control& parentControl, Script* script,
    const String& section, const String& key, Object& holder, BasicArray<RefPointer<Control>>& list)
{
    if (!script)
        return true;
    ScriptKeyFragmentsEnumerator names;
    script->EnumerateKeys(section, key, names);
    for (const BasicArray<Fragment>& value : names.fragments)
        for (const Fragment& nameFragment : value) {
            String name = nameFragment.TextString();
            if (name.IsEmpty())
                continue;
            // A control among its own ancestors would make children for ever.
            for (Messenger* above = &parentMessenger; above; above = above->GetParent())
                if (dynamic_cast<MessengerControl*>(above) && above->GetName().CompareNoCase(name) == 0) {
                    // If A names B and B names A, making the inner A climbs from B to the outer A
                    // and ends here. Names are compared without regard to case.
                    ReportControlError(kControlErrorNotAControl,
                        String(u"The control ") + name + u" named by " + section + u" contains itself");
                    return false;
                }
            RefPointer<Messenger> made = CreateMessenger(name, &parentMessenger, script);
            if (!made) {
                ReportControlError(kControlErrorNotAControl,
                    String(u"The control ") + name + u" named by " + section + u" cannot be made");
                return false;
            }
            // Both control and part are plain pointers into the new object; made keeps it alive
            // until the list has its own reference.
            auto* control = dynamic_cast<MessengerControl*>(made.Get());
            Control* part = control ? control->GetControlPart() : nullptr;
            if (!part) {
                ReportControlError(kControlErrorNotAControl,
                    String(u"The object ") + name + u" named by " + section + u" is not a control");
                return false;
            }
            if (!part->Attach(&parentControl, nullptr)) {
                ReportControlError(kControlErrorAttach,
                    String(u"The control ") + name + u" named by " + section + u" cannot be shown");
                return false;
            }
            ScriptKeyFragmentsEnumerator augmentations;
            if (Script* own = control->GetScript())
                own->EnumerateKeys(control->GetSectionName(), String(u"Augmentation"), augmentations);
            for (const BasicArray<Fragment>& augmentationValue : augmentations.fragments)
                for (const Fragment& augmentationName : augmentationValue) {
                    String augmentationText = augmentationName.TextString();
                    if (augmentationText.IsEmpty())
                        continue;
                    // The names come from the control's own section, but the augmentation gets the
                    // same parent messenger as the control, which makes it a sibling and not a
                    // child.
                    RefPointer<Messenger> augmentationMade
                        = CreateMessenger(augmentationText, &parentMessenger, control->GetScript());
                    auto* augmentation = dynamic_cast<ControlAugmentation*>(augmentationMade.Get());
                    if (!augmentation || !augmentation->AttachTo(part->GetBody(), augmentationText)) {
                        ReportControlError(kControlErrorAugmentation,
                            String(u"The augmentation ") + augmentationText + u" of the control " + name
                                + u" cannot be attached");
                        return false;
                    }
                }
            if (!holder.Adopt(part)) {
                ReportControlError(kControlErrorAttach, String(u"The control ") + name + u" cannot be held");
                return false;
            }
            list.push_back(RefPointer<Control>(part));
            // Runs last, so children are made only under a control that is attached, held and
            // listed. A failure at any depth makes each level above return false.
            if (!control->CreateChildren())
                return false;
        }
    return true;
}

} // namespace KOLVO
