/*
 * Builds small scripts around one or two controls, makes a viewport from them and checks what
 * arrives in the control's body. Make puts the text together and hands it to the fixture, which
 * keeps the viewport; BodyOf then finds the body by name, and Send runs a message against the same
 * control, so a key and the message of that name can be compared. The bitmap files that exist and
 * the loads that took place are held in World, which a test fills before it calls Make. Tests that
 * walk a table of scripts drop the old viewport before making the next.
 */
#include "ControlsTestSupport.h"

#include "controls/FontCache.h"
#include "controls/MessengerControl.h"
#include "controls/MessengerOnMessageControl.h"
#include "render/ControlBody.h"
#include "render/Font.h"

#include <algorithm>
#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

class ControlKeysTest : public ControlsTest {
protected:
    // A viewport with the given controls' sections, listing the first
    // section's name as its one top-level control unless told otherwise.
    MessengerViewport* Make(const std::u16string& sections, const std::u16string& controls = u"Control = A\n")
    {
        // The order matters: the Control lines belong to [Viewport], so they must come before the
        // first section header in sections, which would otherwise take them over.
        std::u16string text = kScriptHeader;
        text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\n" + controls + sections;
        return MakeViewport(text.c_str());
    }
};

TEST_F(ControlKeysTest, DefaultsOfABareControl)
{
    ASSERT_NE(Make(u"[A]\nClass = Control\n"), nullptr);
    ControlBody* body = BodyOf(u"A");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBounds(), (Rect { 0, 0, 0, 0 }));
    EXPECT_TRUE(body->IsTransparent());
    EXPECT_EQ(body->GetColor(), (Colour { 0, 0, 0, 1 }));
    EXPECT_TRUE(body->IsLive());
    EXPECT_TRUE(body->IsUsable());
    EXPECT_EQ(body->GetCursorShapeId(), 1u);
    EXPECT_EQ(body->GetHorizontalAlignment(), 0u);
    EXPECT_EQ(body->GetVerticalAlignment(), 0u);
    EXPECT_TRUE(body->GetText().IsEmpty());
    EXPECT_NE(body->GetInputFlags() & kInputMouse, 0u);
}

TEST_F(ControlKeysTest, KeysReachTheBody)
{
    ASSERT_NE(Make(u"[A]\nClass = Control\nPosition = 10, 20\nSize = 30, 40\nColor = 255, 0, 51\n"
                   u"Cursor = Grabable\nText = Hello\nHorizontalAlignment = Center\nVerticalAlignment = Bottom\n"),
        nullptr);
    ControlBody* body = BodyOf(u"A");
    ASSERT_NE(body, nullptr);
    // A Rect holds edges, not a size: left 10 plus width 30 gives right 40, and top 20 plus height
    // 40 gives bottom 60.
    EXPECT_EQ(body->GetBounds(), (Rect { 10, 20, 40, 60 }));
    EXPECT_FALSE(body->IsTransparent());
    // Script colours run from 0 to 255 and the body's from 0 to 1, so 51 becomes 51 / 255 = 0.2;
    // alpha stays at 1 as the script gives three parts.
    EXPECT_EQ(body->GetColor(), (Colour { 1, 0, 0.2f, 1 }));
    EXPECT_EQ(body->GetCursorShapeId(), 4u);
    EXPECT_EQ(body->GetText().ToUtf8(), "Hello");
    EXPECT_EQ(body->GetHorizontalAlignment(), 2u);
    EXPECT_EQ(body->GetVerticalAlignment(), 1u);
}

TEST_F(ControlKeysTest, WordsOfTheCodedKeys)
{
    struct Case {
        const char16_t* key;
        const char16_t* word;
        uint32_t expected;
    };
    // Words are matched with their case. "clickable" gives the same 1 as the unknown "Anything",
    // and "center" and "bottom" give 0, the value a bare control has; a wrong word does not fail
    // the screen.
    const Case cases[] = {
        { u"Cursor", u"None", 0 },
        { u"Cursor", u"Clickable", 2 },
        { u"Cursor", u"Busy", 15 },
        { u"Cursor", u"clickable", 1 },
        { u"Cursor", u"Anything", 1 },
        { u"HorizontalAlignment", u"Right", 1 },
        { u"HorizontalAlignment", u"Justified", 3 },
        { u"HorizontalAlignment", u"Left", 0 },
        { u"HorizontalAlignment", u"center", 0 },
        { u"VerticalAlignment", u"Center", 2 },
        { u"VerticalAlignment", u"Top", 0 },
        { u"VerticalAlignment", u"bottom", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.key).ToUtf8() + " = " + String(c.word).ToUtf8());
        // MakeViewport replaces the member only after the new viewport is made. Letting go of the
        // old one first keeps its global "A" from being there while the next "A" is built.
        viewport = nullptr;
        ASSERT_NE(Make(u"[A]\nClass = Control\n" + std::u16string(c.key) + u" = " + c.word + u"\n"), nullptr);
        ControlBody* body = BodyOf(u"A");
        ASSERT_NE(body, nullptr);
        // The first letter of the key picks the getter: C for the cursor, H for the horizontal
        // alignment, and the rest falls to the vertical one. A case for another key needs its own
        // branch here.
        uint32_t value = c.key[0] == u'C' ? body->GetCursorShapeId()
            : c.key[0] == u'H'            ? body->GetHorizontalAlignment()
                                          : body->GetVerticalAlignment();
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(ControlKeysTest, ColourMakesOpaqueUnlessTransparentSaysOtherwise)
{
    struct Case {
        const char16_t* keys;
        bool transparent;
    };
    // It is the presence of Color that counts, not its value: 0, 0, 0 is also the default colour,
    // yet giving it makes the body opaque. An explicit Transparent wins over that, in either
    // direction.
    const Case cases[] = {
        { u"", true },
        { u"Color = 0, 0, 0\n", false },
        { u"Color = 0, 0, 0\nTransparent = true\n", true },
        { u"Transparent = false\n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.keys).ToUtf8());
        viewport = nullptr;
        ASSERT_NE(Make(u"[A]\nClass = Control\nSize = 5, 5\n" + std::u16string(c.keys)), nullptr);
        EXPECT_EQ(BodyOf(u"A")->IsTransparent(), c.transparent);
    }
}

TEST_F(ControlKeysTest, RefusedValuesAndMissingResourcesFailTheScreen)
{
    // One bad value or name inside a control is enough to leave the whole viewport unmade. The
    // class Probe exists, but it is no control; the last two scripts close a loop, A inside itself
    // and A again below its own child B.
    const char16_t* cases[] = {
        u"[A]\nClass = Control\nSize = -5, 10\n",
        u"[A]\nClass = Control\nControl = Missing\n",
        u"[A]\nClass = Probe\n",
        u"[A]\nClass = Control\nAugmentation = Missing\n",
        u"[A]\nClass = Control\nBitmap = missing.bmp\n",
        u"[A]\nClass = Control\nBitmap = pic.bmp, Rect(0, 0, 200, 10)\n",
        u"[A]\nClass = Control\nSelectionMask = missing.bmp\n",
        u"[A]\nClass = Control\nControl = A\n",
        u"[A]\nClass = Control\nControl = B\n[B]\nClass = OnMessageControl\nSubControl = a\n",
    };
    // The file has to exist here, so that the Rect case is refused for its right edge, 200 against
    // a width of 100, and not for a missing bitmap.
    World().bitmaps["pic.bmp"] = { 100, 50 };
    for (const char16_t* sections : cases) {
        SCOPED_TRACE(String(sections).ToUtf8());
        viewport = nullptr;
        EXPECT_EQ(Make(sections), nullptr);
    }
}

TEST_F(ControlKeysTest, LaterChildrenLieInFront)
{
    // B and C have the same 50 by 50 box at A's corner, so the point 10, 10 lies in both and the
    // hit shows which one is in front.
    ASSERT_NE(Make(u"[A]\nClass = Control\nSize = 100, 100\nControl = B\nControl = C\n"
                   u"[B]\nClass = Control\nSize = 50, 50\nColor = 1, 1, 1\n[C]\nClass = Control\nSize = 50, 50\nColor "
                   u"= 2, 2, 2\n"),
        nullptr);
    ControlBody* a = BodyOf(u"A");
    // A child is reached by its path, the parent's name and its own joined by a colon; the
    // top-level A needs no prefix.
    ControlBody* b = BodyOf(u"A:B");
    ControlBody* c = BodyOf(u"A:C");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(c->GetParent(), a);
    EXPECT_EQ(Manager()->ControlAt({ 10, 10 }), dynamic_cast<Control*>(Find(u"A:C")));
    // ToFront reorders the siblings without changing their boxes, so the same point now gives B.
    EXPECT_EQ(Send(u"A:B", u"ToFront"), kActionDone);
    EXPECT_EQ(Manager()->ControlAt({ 10, 10 }), dynamic_cast<Control*>(Find(u"A:B")));
}

TEST_F(ControlKeysTest, TopLevelControlsHaveGlobalNamesInKeyOrder)
{
    ASSERT_NE(Make(u"[A]\nClass = Control\nSize = 10, 10\nColor = 1, 1, 1\n[B]\nClass = Control\nSize = 10, 10\nColor "
                   u"= 1, 1, 1\n",
                  u"Control = A\nControl = B\n"),
        nullptr);
    EXPECT_NE(Messenger::FindGlobal(String(u"A")), nullptr);
    EXPECT_NE(Messenger::FindGlobal(String(u"B")), nullptr);
    ASSERT_NE(viewport->GetControls(), nullptr);
    ASSERT_EQ(viewport->GetControls()->size(), 2u);
    // Both boxes cover 5, 5. Index 1 is B, from the later Control key, so the order of the list is
    // also the order from back to front.
    EXPECT_EQ(Manager()->ControlAt({ 5, 5 }), (*viewport->GetControls())[1].Get());
    // Giving up the fixture's reference ends the viewport and its controls, and their global names
    // must go with them; the tests that make several viewports depend on this.
    viewport = nullptr;
    EXPECT_EQ(Messenger::FindGlobal(String(u"A")), nullptr);
}

TEST_F(ControlKeysTest, MessagesChangeTheBody)
{
    ASSERT_NE(Make(u"[A]\nClass = Control\nSize = 10, 10\n"), nullptr);
    ControlBody* body = BodyOf(u"A");
    struct Case {
        const char16_t* message;
        int result;
    };
    // The cases run in order on one body, and the checks below see their sum: Position moves it to
    // 5, 6 and Size then adds 20 and 30, giving the edges 25 and 36. The refused Size comes last,
    // so those bounds also show that a failed message leaves the old size.
    const Case cases[] = {
        { u"Position(5, 6)", kActionDone },
        { u"Size(20, 30)", kActionDone },
        { u"Color(0, 255, 0)", kActionDone },
        { u"Transparent(false)", kActionDone },
        { u"Text(Hi)", kActionDone },
        { u"HorizontalAlignment(Right)", kActionDone },
        { u"Cursor(Clicked)", kActionDone },
        { u"Size(-1, 5)", kActionFailed },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(u"A", c.message), c.result) << String(c.message).ToUtf8();
    EXPECT_EQ(body->GetBounds(), (Rect { 5, 6, 25, 36 }));
    EXPECT_EQ(body->GetColor(), (Colour { 0, 1, 0, 1 }));
    EXPECT_FALSE(body->IsTransparent());
    EXPECT_EQ(body->GetText().ToUtf8(), "Hi");
    EXPECT_EQ(body->GetHorizontalAlignment(), 1u);
    EXPECT_EQ(body->GetCursorShapeId(), 3u);
    // Rectangle takes four edges, unlike Position and Size: 11 and 12 are the right and bottom
    // themselves, not a width and height.
    EXPECT_EQ(Send(u"A", u"Rectangle(1, 2, 11, 12)"), kActionDone);
    EXPECT_EQ(body->GetBounds(), (Rect { 1, 2, 11, 12 }));
}

TEST_F(ControlKeysTest, BareMessagesKeepTheCurrentValue)
{
    // Visible starts as false because that differs from the usual state: a bare message that fell
    // back to a fixed true would show the control.
    ASSERT_NE(Make(u"[A]\nClass = Control\nSize = 10, 10\nVisible = false\nText = Kept\n"), nullptr);
    ControlBody* body = BodyOf(u"A");
    // Without an argument each message takes the present value as its default and still counts as
    // done. For Color this also means that the body stays transparent, although a Color with a
    // value makes it opaque.
    for (const char16_t* message : { u"Visible", u"Text", u"Enable", u"Active", u"Transparent", u"Color" })
        EXPECT_EQ(Send(u"A", message), kActionDone) << String(message).ToUtf8();
    EXPECT_FALSE(body->IsShown());
    EXPECT_EQ(body->GetText().ToUtf8(), "Kept");
    EXPECT_TRUE(body->IsTransparent());
    EXPECT_EQ(Send(u"A", u"Visible(true)"), kActionDone);
    EXPECT_TRUE(body->IsShown());
}

TEST_F(ControlKeysTest, SubRectMustLieInsideTheBitmap)
{
    World().bitmaps["pic.bmp"] = { 100, 50 };
    ASSERT_NE(Make(u"[A]\nClass = Control\nBitmap = pic.bmp, Rect(0, 0, 10, 10)\n"), nullptr);
    ControlBody* body = BodyOf(u"A");
    EXPECT_EQ(body->GetSourceRect(), (Rect { 0, 0, 10, 10 }));
    struct Case {
        const char16_t* message;
        int result;
    };
    // The bitmap is 100 by 50. The first case passes the right edge with 110, the second starts at
    // -1 and the third ends at 51; the last ends exactly at 100 and 50, which is allowed since
    // right and bottom are edges.
    const Case cases[] = {
        { u"SubRect(90, 40, 110, 50)", kActionFailed },
        { u"SubRect(-1, 0, 10, 10)", kActionFailed },
        { u"SubRect(0, 0, 100, 51)", kActionFailed },
        { u"SubRect(50, 25, 100, 50)", kActionDone },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(u"A", c.message), c.result) << String(c.message).ToUtf8();
    EXPECT_EQ(body->GetSourceRect(), (Rect { 50, 25, 100, 50 }));
}

TEST_F(ControlKeysTest, SubRectWithoutABitmapFails)
{
    ASSERT_NE(Make(u"[A]\nClass = Control\nSize = 10, 10\n"), nullptr);
    // There is no bitmap to measure the rectangle against, so even a tiny one is refused.
    EXPECT_EQ(Send(u"A", u"SubRect(0, 0, 1, 1)"), kActionFailed);
}

TEST_F(ControlKeysTest, AnInactiveControlLoadsNothingUntilActive)
{
    World().bitmaps["pic.bmp"] = { 40, 30 };
    ASSERT_NE(Make(u"[A]\nClass = Control\nActive = false\nBitmap = pic.bmp\n"), nullptr);
    ControlBody* body = BodyOf(u"A");
    EXPECT_FALSE(body->IsLive());
    // Other files, such as the header's cursor, may be in the log, so the test counts this name
    // and does not ask for an empty log.
    EXPECT_EQ(std::count(World().loads.begin(), World().loads.end(), "pic.bmp"), 0);
    RefPointer<Bitmap> bitmap;
    Rect source;
    body->GetBitmap(bitmap, source);
    EXPECT_EQ(bitmap, nullptr);

    // The control kept the name from its Bitmap key while inactive; becoming active is what loads
    // it.
    EXPECT_EQ(Send(u"A", u"Active(true)"), kActionDone);
    EXPECT_TRUE(body->IsLive());
    body->GetBitmap(bitmap, source);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(World().loads.back(), "pic.bmp");
    // The size follows the bitmap when the section gave none.
    EXPECT_EQ(body->GetSize(), (Size { 40, 30 }));
}

TEST_F(ControlKeysTest, BitmapMessageLoadsAtOnceOnlyWhenLive)
{
    World().bitmaps["a.bmp"] = { 10, 10 };
    World().bitmaps["b.bmp"] = { 20, 20 };
    ASSERT_NE(Make(u"[A]\nClass = Control\nBitmap = a.bmp\n[B]\nClass = Control\nActive = false\n",
                  u"Control = A\nControl = B\n"),
        nullptr);
    // A is live, so the message loads at once and its result tells whether the file was found.
    EXPECT_EQ(Send(u"A", u"Bitmap(b.bmp)"), kActionDone);
    EXPECT_EQ(World().loads.back(), "b.bmp");
    EXPECT_EQ(Send(u"A", u"Bitmap(missing.bmp)"), kActionFailed);
    size_t before = World().loads.size();
    // B is inactive and just takes the name: the message is done even though no such file exists,
    // because nothing has tried to open it.
    EXPECT_EQ(Send(u"B", u"Bitmap(missing.bmp)"), kActionDone);
    EXPECT_EQ(World().loads.size(), before);
}

TEST_F(ControlKeysTest, ClearForgetsTheResources)
{
    World().bitmaps["a.bmp"] = { 10, 10 };
    ASSERT_NE(Make(u"[A]\nClass = Control\nBitmap = a.bmp\nFont = Body\nText = x\n"), nullptr);
    ControlBody* body = BodyOf(u"A");
    EXPECT_NE(body->GetFont(), nullptr);
    EXPECT_EQ(Send(u"A", u"Clear"), kActionDone);
    RefPointer<Bitmap> bitmap;
    Rect source;
    body->GetBitmap(bitmap, source);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(body->GetFont(), nullptr);
    // The body is only half of it. The control keeps the key values that its resources are loaded
    // from, and Clear has to empty those too.
    auto* control = dynamic_cast<MessengerControl*>(Find(u"A"));
    EXPECT_TRUE(control->GetBitmapValue().empty());
    EXPECT_TRUE(control->GetFontName().IsEmpty());
}

TEST_F(ControlKeysTest, FontMessageLooksTheFontUp)
{
    ASSERT_NE(Make(u"[A]\nClass = Control\nText = x\n"), nullptr);
    EXPECT_EQ(Send(u"A", u"Font(Body)"), kActionDone);
    EXPECT_NE(BodyOf(u"A")->GetFont(), nullptr);
}

// A font name with no section of its own reads every font key's default,
// as the key and as the message.
TEST_F(ControlKeysTest, AFontNameWithoutASectionGivesTheDefaultFace)
{
    // Freshly built arguments carry the default of every font key, so a font made from them is the
    // one to compare with.
    Font::SystemFontArgs defaults;
    // Fonts are compared by the space one sample text takes. The width 0 means no wrapping, so the
    // size depends on the face and its size alone.
    auto measure = [](Font& font) {
        Size size;
        font.Measure(size, String(u"Hello, world"), 0, 0, -1);
        return size;
    };
    ASSERT_NE(Make(u"[A]\nClass = Control\nText = x\nFont = NoSuchFont\n[B]\nClass = Control\nText = x\n",
                  u"Control = A\nControl = B\n"),
        nullptr);
    RefPointer<Font> expected = Manager()->GetFactory()->CreateAs<Font>(&defaults);
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(BodyOf(u"A")->GetFont(), nullptr);
    EXPECT_TRUE(BodyOf(u"A")->IsLive());
    EXPECT_EQ(measure(*BodyOf(u"A")->GetFont()), measure(*expected));
    EXPECT_EQ(Send(u"B", u"Font(AnotherMissingSection)"), kActionDone);
    ASSERT_NE(BodyOf(u"B")->GetFont(), nullptr);
    EXPECT_EQ(measure(*BodyOf(u"B")->GetFont()), measure(*expected));
    // This gives the equal sizes above their meaning: the font of the [Body] section must measure
    // differently, or the sample text could not tell the two apart.
    EXPECT_NE(measure(*BodyOf(u"B")->GetFont()), measure(*FontCache::Find(*viewport)->GetFont(String(u"Body"))));
}

TEST_F(ControlKeysTest, ResizeToFitText)
{
    ASSERT_NE(Make(u"[A]\nClass = Control\nText = abcd efgh\nFont = Body\n"), nullptr);
    ControlBody* body = BodyOf(u"A");
    Size oneLine, wrapped;
    body->GetFont()->Measure(oneLine, String(u"abcd efgh"), 0, 0, -1);
    body->GetFont()->Measure(wrapped, String(u"abcd efgh"), 60, 0, -1);
    // The rest depends on 60 being too narrow for one line; with a font small enough to fit,
    // wrapped and unwrapped text would have the same height.
    ASSERT_GT(wrapped.height, oneLine.height);
    EXPECT_EQ(Send(u"A", u"ResizeToFitText"), kActionDone);
    EXPECT_EQ(body->GetSize(), oneLine);
    // The argument is the width to wrap at. Just the height is compared, as the wrapped lines may
    // be narrower than 60.
    EXPECT_EQ(Send(u"A", u"ResizeToFitText(60)"), kActionDone);
    EXPECT_EQ(body->GetSize().height, wrapped.height);
    // The height 1 is plainly wrong for the text, so the next message has something to put right,
    // while the width 60 must survive it.
    EXPECT_EQ(Send(u"A", u"Size(60, 1)"), kActionDone);
    EXPECT_EQ(Send(u"A", u"ResizeHeightToFitText"), kActionDone);
    EXPECT_EQ(body->GetSize(), (Size { 60, wrapped.height }));
}

TEST_F(ControlKeysTest, OnMessageControlMakesSubControlsAndRunsItsTable)
{
    // The table entry answers Ping by sending Pong to the fixture's Root, where the probe writes
    // it down.
    ASSERT_NE(Make(u"[A]\nClass = OnMessageControl\nSize = 50, 50\nSubControl = S\n"
                   u"OnMessage = Ping, Message(^Root(Pong))\n"
                   u"[S]\nClass = Control\nSize = 5, 5\n"),
        nullptr);
    auto* group = dynamic_cast<MessengerOnMessageControl*>(Find(u"A"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetSubControls().size(), 1u);
    EXPECT_EQ(group->GetSubControls()[0]->GetBody()->GetParent(), BodyOf(u"A"));
    EXPECT_NE(Send(u"A", u"Ping"), kActionNotHandled);
    // The entry reads as receiver, message and sender: Root got Pong from A.
    EXPECT_EQ(ProbeLog(), std::vector<std::string> { "Root:Pong<A" });
}

} // namespace
