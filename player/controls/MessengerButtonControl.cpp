/*
 * Gives each look of a button its own script keys and messages, formed from a prefix and a
 * property, such as RolloverText. ApplyScript copies the general properties into all the scripted
 * looks and then lays the prefixed keys over them. Bitmaps and fonts are kept as script values in
 * m_resources, and LoadResources turns them into objects held by the button's looks; releasing
 * drops the objects but keeps the values. At run time Execute lets the base act on the body first,
 * then either copies the change into the looks or tries the prefixed words.
 */
#include "controls/MessengerButtonControl.h"

#include "controls/ControlErrors.h"
#include "render/ControlBody.h"
#include "script/Script.h"

namespace KOLVO {

namespace {

// The position is the look index: the four states in the order of their constants, then the same
// four from kCheckedLooks on.
const char16_t* const kPrefixes[8] = { u"Up", u"Rollover", u"Down", u"Disabled", u"CheckedUp", u"CheckedRollover",
    u"CheckedDown", u"CheckedDisabled" };

// The hash rejects most words cheaply; the text comparison settles it, since different words can
// share a hash.
bool Is(const Fragment& fragment, std::u16string_view word)
{
    return fragment.Hash() == KeywordHash(word) && fragment.View() == word;
}

Rect FullRect(Bitmap* bitmap)
{
    if (!bitmap)
        return {};
    BitmapInfo info = bitmap->GetInfo();
    return { 0, 0, info.width, info.height };
}

} // namespace

const char16_t* MessengerButtonControl::Prefix(uint32_t look)
{
    return look < 8 ? kPrefixes[look] : u"";
}

MessengerButtonControl::MessengerButtonControl(const String& name, Messenger* parent, Script* script)
    : MessengerControl(name, parent, script)
{
}

bool MessengerButtonControl::Init()
{
    // ButtonControl is not a base of this class but a sibling that the bridge template joins to
    // it, hence the cross cast. It cannot move to the constructor, where the object is not yet
    // seen as the complete type. It precedes the base Init so that m_button is set for whatever
    // runs from there.
    m_button = dynamic_cast<ButtonControl*>(this);
    if (!m_button) {
        ReportControlError(kControlErrorNotAControl, String(u"The object ") + GetName() + u" has no button part");
        return false;
    }
    return MessengerControl::Init();
}

bool MessengerButtonControl::ApplyScript(ControlManager* manager)
{
    uint32_t looks = PrefixCount();
    // Makes one entry for each prefix; messages later index m_resources by look.
    while (m_resources.size() < looks)
        m_resources.push_back({});
    if (!MessengerControl::ApplyScript(manager))
        return false;
    ControlBody* body = GetControlBody();
    // The base has just applied the unprefixed keys to the body, so these become the defaults.
    // With Text "Play" and RolloverText "Go", all looks get "Play" here and look 1 is changed to
    // "Go" below. The cursor is not copied: a look keeps its own unless its prefixed key sets one.
    for (uint32_t look = 0; look < m_resources.size(); ++look) {
        m_resources[look].bitmapValue = GetBitmapValue();
        m_resources[look].fontName = GetFontName();
        ButtonControl::StateDescription description = m_button->GetStateDescription(look);
        description.colour = body->GetColor();
        description.transparent = body->IsTransparent();
        description.text = body->GetText();
        description.horizontalAlignment = body->GetHorizontalAlignment();
        description.verticalAlignment = body->GetVerticalAlignment();
        m_button->SetStateDescription(look, description);
    }
    Script* script = GetScript();
    if (!script || !script->FindSection(GetSectionName()))
        return true;
    for (uint32_t look = 0; look < looks; ++look) {
        String prefix(Prefix(look));
        BasicArray<Fragment>* fragments = nullptr;
        // Stored as unread fragments; the bitmap itself is made in LoadLook.
        if (script->GetKey(GetSectionName(), prefix + u"Bitmap", fragments) && fragments)
            m_resources[look].bitmapValue = *fragments;
        FragmentStream stream;
        if (ReadKey(prefix + u"Font", stream))
            stream.ReadString(m_resources[look].fontName);
        ButtonControl::StateDescription description = m_button->GetStateDescription(look);
        if (ReadKey(prefix + u"Color", stream)) {
            stream.ReadColor(description.colour);
            // A colour of its own makes the look opaque, whatever was copied from the body.
            description.transparent = false;
        }
        if (ReadKey(prefix + u"Text", stream))
            stream.ReadString(description.text);
        if (ReadKey(prefix + u"HorizontalAlignment", stream)) {
            // The reader takes the enum type while the look stores a plain number, so the value
            // goes through a local that starts from the present setting.
            HorizontalAlignment h = HorizontalAlignment(description.horizontalAlignment);
            stream.ReadHorizontalAlignment(h);
            description.horizontalAlignment = h;
        }
        if (ReadKey(prefix + u"VerticalAlignment", stream)) {
            VerticalAlignment v = VerticalAlignment(description.verticalAlignment);
            stream.ReadVerticalAlignment(v);
            description.verticalAlignment = v;
        }
        if (ReadKey(prefix + u"Cursor", stream)) {
            CursorKind kind = CursorKind(description.cursor);
            stream.ReadCursorKind(kind);
            description.cursor = kind;
        }
        m_button->SetStateDescription(look, description);
    }
    return true;
}

// Loads into locals and fills the description after both bitmap and font have succeeded, so on
// failure the caller's copy is unchanged. Without a source rectangle the whole bitmap is used.
bool MessengerButtonControl::LoadLook(
    uint32_t look, const MessengerStateDescription& value, ButtonControl::StateDescription& description)
{
    RefPointer<Bitmap> bitmap;
    Rect source;
    bool hasRect = false;
    if (!LoadBitmap(value.bitmapValue, bitmap, source, hasRect))
        return false;
    RefPointer<Font> font;
    if (!FindFont(value.fontName, font))
        return false;
    description.bitmap = bitmap;
    description.source = hasRect ? source : FullRect(bitmap.Get());
    description.font = font;
    return true;
}

bool MessengerButtonControl::LoadResources()
{
    if (!MessengerControl::LoadResources())
        return false;
    // Stops at the first look that fails; the looks before it have already received their bitmaps
    // and fonts.
    for (uint32_t look = 0; look < m_resources.size(); ++look) {
        ButtonControl::StateDescription description = m_button->GetStateDescription(look);
        if (!LoadLook(look, m_resources[look], description))
            return false;
        m_button->SetStateDescription(look, description);
    }
    return true;
}

void MessengerButtonControl::ReleaseResources()
{
    MessengerControl::ReleaseResources();
    // Goes by the button's own count, which also covers looks added without a prefix. The looks
    // hold references, so each must let go of its bitmap and font; colour, text and alignment
    // stay.
    for (uint32_t look = 0; look < m_button->LookCount(); ++look) {
        ButtonControl::StateDescription description = m_button->GetStateDescription(look);
        description.bitmap = nullptr;
        description.source = {};
        description.font = nullptr;
        m_button->SetStateDescription(look, description);
    }
}

void MessengerButtonControl::ClearResources()
{
    // Empties the entries but keeps their number, so indexing by look remains valid.
    for (MessengerStateDescription& entry : m_resources)
        entry = {};
    MessengerControl::ClearResources();
}

bool MessengerButtonControl::SetStateResources(uint32_t look, const MessengerStateDescription& value)
{
    if (look >= m_resources.size())
        return false;
    // While live, the new value is loaded first and stored only on success, so a failed load
    // leaves both the old value and the old look. Otherwise the value is just stored, for
    // LoadResources to load.
    if (IsLive()) {
        ButtonControl::StateDescription description = m_button->GetStateDescription(look);
        if (!LoadLook(look, value, description))
            return false;
        m_resources[look] = value;
        m_button->SetStateDescription(look, description);
        return true;
    }
    m_resources[look] = value;
    return true;
}

void MessengerButtonControl::OnClicked(Point, uint32_t)
{
    SendText(String(u"Clicked"), String());
}

int MessengerButtonControl::Execute(const Fragment& action, Messenger* sender)
{
    int result = MessengerControl::Execute(action, sender);
    if (result == kActionFailed)
        return result;
    if (result == kActionDone) {
        // The base has changed the body alone. Without the copy, the next state change would apply
        // a look with the old value and undo the message.
        CopyBodyIntoLooks(action);
        return result;
    }
    return ExecuteLookMessage(action);
}

// Copies just the property the message named, and into every look, so a general Text also replaces
// texts set by prefix. Other messages return before any look is touched.
void MessengerButtonControl::CopyBodyIntoLooks(const Fragment& action)
{
    ControlBody* body = GetControlBody();
    if (!body)
        return;
    bool text = Is(action, u"Text");
    bool horizontal = Is(action, u"HorizontalAlignment");
    bool vertical = Is(action, u"VerticalAlignment");
    bool cursor = Is(action, u"Cursor");
    bool bitmap = Is(action, u"Bitmap");
    bool font = Is(action, u"Font");
    if (!(text || horizontal || vertical || cursor || bitmap || font))
        return;
    RefPointer<Bitmap> shownBitmap;
    Rect shownSource;
    body->GetBitmap(shownBitmap, shownSource);
    for (uint32_t look = 0; look < m_button->LookCount(); ++look) {
        ButtonControl::StateDescription description = m_button->GetStateDescription(look);
        if (text)
            description.text = body->GetText();
        if (horizontal)
            description.horizontalAlignment = body->GetHorizontalAlignment();
        if (vertical)
            description.verticalAlignment = body->GetVerticalAlignment();
        if (cursor)
            description.cursor = body->GetCursorShapeId();
        if (bitmap) {
            // Looks added beyond the prefixes have no script values, hence the range check. The
            // objects themselves are copied only while live.
            if (look < m_resources.size())
                m_resources[look].bitmapValue = GetBitmapValue();
            if (IsLive()) {
                description.bitmap = shownBitmap;
                description.source = shownSource;
            }
        }
        if (font) {
            if (look < m_resources.size())
                m_resources[look].fontName = GetFontName();
            if (IsLive())
                description.font = body->GetFont();
        }
        m_button->SetStateDescription(look, description);
    }
}

// Splits the word into prefix and property: CheckedDownText matches look 6 and leaves Text. No
// prefix begins with another, so at most one look can match. A bare prefix such as Down is not
// taken, nor is a quoted fragment.
int MessengerButtonControl::ExecuteLookMessage(const Fragment& action)
{
    std::u16string_view name = action.View();
    if (name.empty() || action.IsQuoted())
        return kActionNotHandled;
    for (uint32_t look = 0; look < PrefixCount(); ++look) {
        std::u16string_view prefix = Prefix(look);
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        std::u16string_view word = name.substr(prefix.size());
        FragmentStream args(action);
        ButtonControl::StateDescription description = m_button->GetStateDescription(look);
        if (word == u"Bitmap") {
            // Starts from the look's present values, so a new bitmap keeps the font, and in the
            // next branch a new font keeps the bitmap.
            MessengerStateDescription value = m_resources[look];
            value.bitmapValue = action.Children();
            return SetStateResources(look, value) ? kActionDone : kActionFailed;
        }
        if (word == u"Font") {
            MessengerStateDescription value = m_resources[look];
            args.ReadString(value.fontName);
            return SetStateResources(look, value) ? kActionDone : kActionFailed;
        }
        if (word == u"Text") {
            args.ReadString(description.text);
        } else if (word == u"HorizontalAlignment") {
            HorizontalAlignment h = HorizontalAlignment(description.horizontalAlignment);
            args.ReadHorizontalAlignment(h);
            description.horizontalAlignment = h;
        } else if (word == u"VerticalAlignment") {
            VerticalAlignment v = VerticalAlignment(description.verticalAlignment);
            args.ReadVerticalAlignment(v);
            description.verticalAlignment = v;
        } else if (word == u"Cursor") {
            CursorKind kind = CursorKind(description.cursor);
            args.ReadCursorKind(kind);
            description.cursor = kind;
        } else {
            // An unknown property ends as not handled, since no later prefix fits either.
            continue;
        }
        m_button->SetStateDescription(look, description);
        return kActionDone;
    }
    return kActionNotHandled;
}

} // namespace KOLVO
