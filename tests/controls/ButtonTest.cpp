/*
 * Drives one button or checkbox with pointer events and messages and checks its state, the look
 * chosen for that state and the messages it sends. Make builds the control from script text, lets
 * the root listen to it and empties the probe log, so the log holds what the test itself caused. A
 * state is where the pointer has brought the button; a mapping turns it into the number of a look,
 * and the body shows that look. Checkboxes add a second set of four looks, numbered from 4, for
 * the checked condition.
 */
#include "ControlsTestSupport.h"

#include "controls/ButtonControl.h"
#include "controls/CheckboxControl.h"
#include "render/ControlBody.h"

#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

class ButtonTest : public ControlsTest {
protected:
    // One top-level control "B" of the given section body, at 10, 10 and
    // 50 x 20; the root hears what it sends.
    ButtonControl* Make(const std::u16string& keys, const std::u16string& more = u"")
    {
        // The bitmaps must be registered before the script is loaded, because its keys name them.
        // The name missing.bmp is left out, and messages that ask for it fail.
        World().bitmaps["up.bmp"] = { 50, 20 };
        World().bitmaps["down.bmp"] = { 50, 20 };
        World().bitmaps["checked.bmp"] = { 50, 20 };
        std::u16string text = kScriptHeader;
        text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = B\n[B]\nPosition = 10, 10\nSize = 50, 20\n"
            + keys + more;
        if (!MakeViewport(text.c_str()))
            return nullptr;
        // Null stands for a section that did not load or whose class is no button, so tests check
        // the result before using it. Subscribing comes after building, so announcements made
        // during loading are not heard here.
        auto* button = dynamic_cast<ButtonControl*>(Find(u"B"));
        if (button)
            root->Subscribe(Find(u"B"));
        ProbeLog().clear();
        return button;
    }

    // Gives "none" both for a look without a bitmap and for one whose bitmap is not a TestBitmap.
    static std::string NameOf(const ButtonControl::StateDescription& look)
    {
        auto* bitmap = dynamic_cast<TestBitmap*>(look.bitmap.Get());
        return bitmap ? bitmap->name : "none";
    }

    bool TransparencyRequested() { return (BodyOf(u"B")->GetAppearanceFlags() & kBodyTransparencyRequested) != 0; }
};

// The button covers 10 to 60 across and 10 to 30 down, so 20, 15 lies on it and 200, 200 does not.
// Clicked is sent on release, not on press, and the button then returns to rollover because the
// pointer is still over it.
TEST_F(ButtonTest, PressAndReleaseRunTheStatesAndClick)
{
    ButtonControl* button = Make(u"Class = ButtonControl\nBitmap = up.bmp\n");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetState(), kButtonUp);
    MoveTo(20, 15);
    EXPECT_EQ(button->GetState(), kButtonRollover);
    Press(20, 15);
    EXPECT_EQ(button->GetState(), kButtonDown);
    EXPECT_TRUE(ProbeLog().empty());
    Release(20, 15);
    EXPECT_EQ(button->GetState(), kButtonRollover);
    EXPECT_EQ(ProbeLog(), std::vector<std::string> { "Root:Clicked<B" });
    MoveTo(200, 200);
    EXPECT_EQ(button->GetState(), kButtonUp);
}

// A held button shows the up state while the pointer is away and goes down again on return,
// without a new press. Releasing outside gives up the click.
TEST_F(ButtonTest, DraggingOffAndBackWhilePressed)
{
    ButtonControl* button = Make(u"Class = ButtonControl\n");
    ASSERT_NE(button, nullptr);
    MoveTo(20, 15);
    Press(20, 15);
    MoveTo(200, 200);
    EXPECT_EQ(button->GetState(), kButtonUp);
    MoveTo(20, 15);
    EXPECT_EQ(button->GetState(), kButtonDown);
    Release(200, 200);
    EXPECT_TRUE(ProbeLog().empty());
}

TEST_F(ButtonTest, OtherButtonsAndDisabledButtonsSendNothing)
{
    ButtonControl* button = Make(u"Class = ButtonControl\n");
    ASSERT_NE(button, nullptr);
    Click(20, 15, 1);
    EXPECT_EQ(button->GetState(), kButtonRollover);
    EXPECT_TRUE(ProbeLog().empty());

    // Disabling wins over the pointer resting on the button, and clicks do not change the state.
    // Enabling goes to rollover, not up, because the pointer is still at 20, 15.
    EXPECT_EQ(Send(u"B", u"Enable(false)"), kActionDone);
    EXPECT_EQ(button->GetState(), kButtonDisabled);
    Click(20, 15);
    EXPECT_EQ(button->GetState(), kButtonDisabled);
    EXPECT_TRUE(ProbeLog().empty());
    EXPECT_EQ(Send(u"B", u"Enable(true)"), kActionDone);
    EXPECT_EQ(button->GetState(), kButtonRollover);
}

TEST_F(ButtonTest, LooksPerState)
{
    ButtonControl* button = Make(u"Class = ButtonControl\nBitmap = up.bmp\nDownBitmap = down.bmp\nUpColor = 255, 0, 0\n"
                                 u"RolloverText = Over\nDisabledCursor = Busy\n");
    ASSERT_NE(button, nullptr);
    struct Case {
        uint32_t look;
        const char* bitmap;
        bool transparent;
        const char* text;
        uint32_t cursor;
    };
    // Bitmap serves the looks that have no bitmap key of their own, so just the down look differs.
    // A look stays transparent until it is given a colour, which only the up look has. The up,
    // rollover and down looks have cursors 1, 2 and 3 by default.
    const Case cases[] = {
        { kButtonUp, "up.bmp", false, "", 1 },
        { kButtonRollover, "up.bmp", true, "Over", 2 },
        { kButtonDown, "down.bmp", true, "", 3 },
        { kButtonDisabled, "up.bmp", true, "", 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        ButtonControl::StateDescription look = button->GetStateDescription(c.look);
        EXPECT_EQ(NameOf(look), c.bitmap);
        EXPECT_EQ(look.transparent, c.transparent);
        EXPECT_EQ(look.text.ToUtf8(), c.text);
        EXPECT_EQ(look.cursor, c.cursor);
    }
    EXPECT_EQ(button->GetStateDescription(kButtonUp).colour, (Colour { 1, 0, 0, 1 }));
    ControlBody* body = BodyOf(u"B");
    // The body carries the look of the current state. Moving onto the button swaps transparency,
    // text and cursor together.
    EXPECT_FALSE(TransparencyRequested());
    MoveTo(20, 15);
    EXPECT_TRUE(TransparencyRequested());
    EXPECT_EQ(body->GetText().ToUtf8(), "Over");
    EXPECT_EQ(body->GetCursorShapeId(), 2u);
}

// As a key in the section, Cursor loses to the up look's default of 1. As a message it is written
// into the four looks, so it lasts through later changes of state.
TEST_F(ButtonTest, TheButtonsOwnCursorKeyGivesWayToTheLooks)
{
    ButtonControl* button = Make(u"Class = ButtonControl\nCursor = Busy\n");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(BodyOf(u"B")->GetCursorShapeId(), 1u);
    EXPECT_EQ(Send(u"B", u"Cursor(Grabable)"), kActionDone);
    for (uint32_t look = 0; look < 4; ++look)
        EXPECT_EQ(button->GetStateDescription(look).cursor, 4u) << look;
}

TEST_F(ButtonTest, LookMessages)
{
    ButtonControl* button = Make(u"Class = ButtonControl\nBitmap = up.bmp\n");
    ASSERT_NE(button, nullptr);
    struct Case {
        const char16_t* message;
        int result;
    };
    // A bitmap that cannot be loaded makes the message fail and leaves the look as it was, so
    // rollover still has up.bmp. CheckedUpText is not handled because a plain button has no
    // checked looks.
    const Case cases[] = {
        { u"DownBitmap(down.bmp)", kActionDone },
        { u"RolloverBitmap(missing.bmp)", kActionFailed },
        { u"UpText(Go)", kActionDone },
        { u"DisabledHorizontalAlignment(Right)", kActionDone },
        { u"RolloverCursor(Busy)", kActionDone },
        // A font without a section is the default face.
        { u"UpFont(NoSuchFont)", kActionDone },
        { u"CheckedUpText(Nope)", kActionNotHandled },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(u"B", c.message), c.result) << String(c.message).ToUtf8();
    EXPECT_EQ(NameOf(button->GetStateDescription(kButtonDown)), "down.bmp");
    EXPECT_EQ(NameOf(button->GetStateDescription(kButtonRollover)), "up.bmp");
    EXPECT_EQ(button->GetStateDescription(kButtonUp).text.ToUtf8(), "Go");
    // The button is in the up state, so the new up text reaches the body at once. The plain Text
    // message then replaces it along with the other looks' texts.
    EXPECT_EQ(BodyOf(u"B")->GetText().ToUtf8(), "Go");
    EXPECT_EQ(button->GetStateDescription(kButtonDisabled).horizontalAlignment, 1u);
    EXPECT_EQ(button->GetStateDescription(kButtonRollover).cursor, 15u);
    EXPECT_EQ(Send(u"B", u"Text(All)"), kActionDone);
    for (uint32_t look = 0; look < 4; ++look)
        EXPECT_EQ(button->GetStateDescription(look).text.ToUtf8(), "All") << look;
}

// The message also overwrites the down look, although that had a bitmap key of its own in the
// section.
TEST_F(ButtonTest, BitmapAndFontMessagesReachEveryLook)
{
    ButtonControl* button = Make(u"Class = ButtonControl\nBitmap = up.bmp\nDownBitmap = down.bmp\n");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Send(u"B", u"Bitmap(checked.bmp)"), kActionDone);
    EXPECT_EQ(Send(u"B", u"Font(Body)"), kActionDone);
    for (uint32_t look = 0; look < 4; ++look) {
        EXPECT_EQ(NameOf(button->GetStateDescription(look)), "checked.bmp") << look;
        EXPECT_NE(button->GetStateDescription(look).font, nullptr) << look;
    }
    EXPECT_EQ(Send(u"B", u"Bitmap(missing.bmp)"), kActionFailed);
}

TEST_F(ButtonTest, DoubleClickShowsTheDownLook)
{
    ButtonControl* button = Make(u"Class = ButtonControl\n");
    ASSERT_NE(button, nullptr);
    MoveTo(20, 15);
    // The second press of a double click arrives as an event of its own kind. It has to press the
    // button like a plain one, or fast clicking would skip the down look.
    Manager()->DispatchMouseButton({ 20, 15 }, 0, true, true);
    EXPECT_EQ(button->GetState(), kButtonDown);
}

// The button has no bitmap or colour and still catches the pointer one pixel inside its corner,
// unlike a plain control. It also accepts the focus.
TEST_F(ButtonTest, TheWholeRectCatchesThePointer)
{
    ASSERT_NE(Make(u"Class = ButtonControl\n"), nullptr);
    EXPECT_EQ(Manager()->ControlAt({ 11, 11 }), dynamic_cast<Control*>(Find(u"B")));
    EXPECT_NE(BodyOf(u"B")->GetInputFlags() & kInputFocus, 0u);
}

// Checking adds 4 to the look of a state, so rollover goes from 1 to 5 and back. Clicked is sent
// before Checked or UnChecked.
TEST_F(ButtonTest, CheckboxTogglesAndSendsAfterClicked)
{
    auto* box = dynamic_cast<CheckboxControl*>(
        Make(u"Class = CheckboxControl\nBitmap = up.bmp\nCheckedUpBitmap = checked.bmp\n"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsChecked());
    Click(20, 15);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->GetStateMapping(kButtonRollover), 5u);
    Click(20, 15);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->GetStateMapping(kButtonRollover), 1u);
    EXPECT_EQ(ProbeLog(),
        (std::vector<std::string> { "Root:Clicked<B", "Root:Checked<B", "Root:Clicked<B", "Root:UnChecked<B" }));
    // Bitmap fills the checked looks too, and CheckedUpBitmap replaces look 4 alone. Look 5
    // therefore keeps up.bmp and does not borrow from the checked up look.
    EXPECT_EQ(NameOf(box->GetStateDescription(4)), "checked.bmp");
    EXPECT_EQ(NameOf(box->GetStateDescription(5)), "up.bmp");
}

// A message goes out only when the condition changes, so Check(false) on an unchecked box is
// silent. Check without an argument means true and does not toggle: the box stays checked and the
// log keeps its single entry.
TEST_F(ButtonTest, CheckMessage)
{
    auto* box = dynamic_cast<CheckboxControl*>(Make(u"Class = CheckboxControl\n"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Send(u"B", u"Check(false)"), kActionDone);
    EXPECT_TRUE(ProbeLog().empty());
    EXPECT_EQ(Send(u"B", u"Check(true)"), kActionDone);
    EXPECT_EQ(Send(u"B", u"Check"), kActionDone);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(ProbeLog(), std::vector<std::string> { "Root:Checked<B" });
    EXPECT_EQ(box->GetStateMapping(kButtonUp), 4u);
}

// The checked looks are in force as soon as the section is loaded, before an event arrives, so the
// body already shows the checked up text.
TEST_F(ButtonTest, CheckedInTheSectionShowsTheCheckedLooks)
{
    auto* box = dynamic_cast<CheckboxControl*>(Make(u"Class = CheckboxControl\nChecked = true\nCheckedUpText = On\n"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(BodyOf(u"B")->GetText().ToUtf8(), "On");
    for (uint32_t state = 0; state < 4; ++state)
        EXPECT_EQ(box->GetStateMapping(state), state + 4) << state;
}

TEST_F(ButtonTest, CheckedInTheSectionIsAnnouncedOnce)
{
    // Make is of no use here, since it subscribes late and clears the log. Instead P is the parent
    // of B and listens for Checked while the viewport is being built, then passes Seen to the
    // root. One entry proves that the loaded condition was announced once.
    std::u16string text = kScriptHeader;
    text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = P\n"
            u"[P]\nClass = OnMessageControl\nControl = B\nOnMessage = Checked, Message(^Root(Seen))\n"
            u"[B]\nClass = CheckboxControl\nSize = 10, 10\nChecked = true\n";
    ASSERT_NE(MakeViewport(text.c_str()), nullptr);
    EXPECT_EQ(ProbeLog(), std::vector<std::string> { "Root:Seen<P" });
}

} // namespace
