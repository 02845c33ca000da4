/*
 * Builds small viewports from script text, attaches an augmentation to a control named A and
 * checks what it does to that control. Messages go to the augmentation by its section name, while
 * time, clicks and keys reach it through the fixture's helpers. Results are read from the button's
 * state mapping, from the control's body or from the probe log, which records what the root hears.
 * A test has to call Make before it looks anything up.
 */
#include "ControlsTestSupport.h"

#include "controls/ButtonControl.h"
#include "render/ControlBody.h"
#include "render/SelectionMask.h"

#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

class AugmentationTest : public ControlsTest {
protected:
    // A top-level control "A" at 10, 10 of 50 x 100 with the given keys and
    // further sections; the root hears what the named messenger sends.
    bool Make(const std::u16string& keys, const std::u16string& more, const char16_t* heard = nullptr)
    {
        // The keys follow directly after those of [A] and so belong to that section. The further
        // text comes last and must open its own section, or its lines would become keys of A as
        // well.
        std::u16string text = kScriptHeader;
        text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\nControl = A\n[A]\nPosition = 10, 10\nSize = 50, 100\n"
            + keys + more;
        if (!MakeViewport(text.c_str()))
            return false;
        // The root can subscribe only once the viewport exists, so it does not hear through this
        // subscription what the messenger sent while being built. Clearing the log afterwards lets
        // a test compare it from empty.
        if (heard)
            root->Subscribe(Find(heard));
        ProbeLog().clear();
        return true;
    }

    // Gives the look shown for the up state: 0 is the button's own up look, 2 the pressed one. The
    // cast is not checked, so A must be a ButtonControl here.
    uint32_t UpLook() { return dynamic_cast<ButtonControl*>(Find(u"A"))->GetStateMapping(kButtonUp); }

    // Runs frames of 10 ms for that many milliseconds.
    void Run(int milliseconds)
    {
        // Time moves in whole frames, so a duration that is not a multiple of 10 is rounded up:
        // Run(15) gives two frames.
        for (int t = 0; t < milliseconds; t += 10)
            Frame(10);
    }
};

// With the default interval of 500 ms the look is still 2 at 500 ms and changes in the next frame.
// By 5010 ms ten changes would have brought back look 2, so the 0 found there shows that the
// blinking is over and the up look restored.
TEST_F(AugmentationTest, BlinkAlternatesFromThePressedLookAndEndsUnlit)
{
    ASSERT_TRUE(
        Make(u"Class = ButtonControl\nAugmentation = Blinker\n", u"[Blinker]\nClass = BlinkingButtonAugmentation\n"));
    EXPECT_EQ(UpLook(), 0u);
    EXPECT_EQ(Send(u"Blinker", u"Blink"), kActionDone);
    EXPECT_EQ(UpLook(), 2u);
    Run(500);
    EXPECT_EQ(UpLook(), 2u);
    Run(10);
    EXPECT_EQ(UpLook(), 0u);
    Run(500);
    EXPECT_EQ(UpLook(), 2u);
    Run(4000);
    EXPECT_EQ(UpLook(), 0u);
    // Over: no more changes.
    Run(1000);
    EXPECT_EQ(UpLook(), 0u);
}

// The first argument is the duration and the second the interval, both in milliseconds. At 2010 ms
// eight changes of 250 ms would show look 2 again, so the 0 comes from the end of the duration.
TEST_F(AugmentationTest, BlinkArgumentsAndAClickThatEndsIt)
{
    ASSERT_TRUE(
        Make(u"Class = ButtonControl\nAugmentation = Blinker\n", u"[Blinker]\nClass = BlinkingButtonAugmentation\n"));
    EXPECT_EQ(Send(u"Blinker", u"Blink(2000, 250)"), kActionDone);
    Run(260);
    EXPECT_EQ(UpLook(), 0u);
    Run(250);
    EXPECT_EQ(UpLook(), 2u);
    Run(1500);
    EXPECT_EQ(UpLook(), 0u);
    // The interval stays 250 ms.
    EXPECT_EQ(Send(u"Blinker", u"Blink"), kActionDone);
    Run(260);
    EXPECT_EQ(UpLook(), 0u);
    Run(250);
    EXPECT_EQ(UpLook(), 2u);
    // The look is 2 at this moment, so the 0 right after the click proves that the click itself
    // restores it, without waiting for a frame.
    Click(20, 20);
    EXPECT_EQ(UpLook(), 0u);
    Run(1000);
    EXPECT_EQ(UpLook(), 0u);
}

// Rate is the interval and Duration the whole time. After 410 ms four changes would give look 2,
// but the blinking ended at 300. Stop restores the up look at once, with no frame in between.
TEST_F(AugmentationTest, BlinkKeysAndStop)
{
    ASSERT_TRUE(Make(u"Class = ButtonControl\nAugmentation = Blinker\n",
        u"[Blinker]\nClass = BlinkingButtonAugmentation\nRate = 100\nDuration = 300\n"));
    EXPECT_EQ(Send(u"Blinker", u"Blink"), kActionDone);
    Run(110);
    EXPECT_EQ(UpLook(), 0u);
    Run(300);
    EXPECT_EQ(UpLook(), 0u);
    EXPECT_EQ(Send(u"Blinker", u"Blink"), kActionDone);
    EXPECT_EQ(Send(u"Blinker", u"Stop"), kActionDone);
    EXPECT_EQ(UpLook(), 0u);
}

TEST_F(AugmentationTest, ALateFrameKeepsTheBlinkingPhase)
{
    ASSERT_TRUE(Make(u"Class = ButtonControl\nAugmentation = Blinker\n",
        u"[Blinker]\nClass = BlinkingButtonAugmentation\nRate = 0.001\nDuration = 100000\n"));
    // The arguments take the place of the section's Rate and Duration. The elapsed times are 350,
    // 750 and 850 ms, which make 3, 7 and 8 changes: an odd count shows look 0, an even one look
    // 2. Changing just once per frame would already fail at the second step.
    EXPECT_EQ(Send(u"Blinker", u"Blink(100000, 100)"), kActionDone);
    struct Step {
        uint32_t late;
        uint32_t up;
    };
    // 350 ms is three changes, 400 four; the frame ends however small the rate.
    const Step steps[] = { { 350, 0 }, { 400, 0 }, { 100, 2 } };
    for (const Step& step : steps) {
        Frame(step.late);
        EXPECT_EQ(UpLook(), step.up) << step.late;
    }
    // A frame of 50000 ms holds 500 million intervals of 0.0001 ms, so stepping through them one
    // by one would stall the frame.
    EXPECT_EQ(Send(u"Blinker", u"Blink(100000, 0.0001)"), kActionDone);
    Frame(50000);
    EXPECT_EQ(Send(u"Blinker", u"Stop"), kActionDone);
    EXPECT_EQ(UpLook(), 0u);
}

// The same section loads on a ButtonControl in the tests above. On a plain Control the whole
// viewport fails to build.
TEST_F(AugmentationTest, BlinkingNeedsAButton)
{
    EXPECT_FALSE(
        Make(u"Class = Control\nAugmentation = Blinker\n", u"[Blinker]\nClass = BlinkingButtonAugmentation\n"));
}

TEST_F(AugmentationTest, TwoAugmentationsMayNotShareAName)
{
    EXPECT_FALSE(Make(u"Class = ButtonControl\nAugmentation = Blinker\nAugmentation = Blinker\n",
        u"[Blinker]\nClass = BlinkingButtonAugmentation\n"));
}

TEST_F(AugmentationTest, TextScrollsByAFractionOfTheHeight)
{
    // The doubled backslashes leave a backslash and an n in the script, which its reader turns
    // into line breaks. Fifteen lines of 20 make the text 300 high in a control of 100, so the
    // offset can reach 200.
    std::u16string fifteenLines = u"Text = 1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10\\n11\\n12\\n13\\n14\\n15\n";
    ASSERT_TRUE(Make(u"Class = Control\nAugmentation = Scroller\n" + fifteenLines,
        u"[Scroller]\nClass = TextScrollAugmentation\n", u"Scroller"));
    ControlBody* body = BodyOf(u"A");
    ASSERT_EQ(body->GetTextExtent().height, 300);
    // The default step is 0.75 of the control's height. The third step would reach 225 and is held
    // at 200, and the message already says that no further scrolling is possible on arrival there,
    // not just on the next attempt.
    const float offsets[] = { 75, 150, 200, 200 };
    const char* sent[] = { "CanScrollDown", "CanScrollDown", "CanNotScrollDown", "CanNotScrollDown" };
    for (int i = 0; i < 4; ++i) {
        ProbeLog().clear();
        EXPECT_EQ(Send(u"Scroller", u"ScrollDownPercentage"), kActionDone);
        EXPECT_EQ(body->GetTextOffsetY(), offsets[i]) << i;
        EXPECT_EQ(ProbeLog(), std::vector<std::string> { std::string("Root:") + sent[i] + "<Scroller" }) << i;
    }
    ProbeLog().clear();
    EXPECT_EQ(Send(u"Scroller", u"ResetScrollDown"), kActionDone);
    EXPECT_EQ(body->GetTextOffsetY(), 0);
    EXPECT_EQ(Send(u"Scroller", u"ScrollDownPercentage(0.1)"), kActionDone);
    EXPECT_EQ(body->GetTextOffsetY(), 10);
    // Both the reset and the step of 0.1 x 100 announce that there is more text below, hence two
    // entries.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Root:CanScrollDown<Scroller", "Root:CanScrollDown<Scroller" }));
}

// Two lines are 40 high in a control of 100, so the largest offset is 0. The negative step would
// lead to -50 and is held at 0 as well.
TEST_F(AugmentationTest, TextThatFitsStaysAtTheTop)
{
    ASSERT_TRUE(Make(u"Class = Control\nAugmentation = Scroller\nText = a\\nb\n",
        u"[Scroller]\nClass = TextScrollAugmentation\n", u"Scroller"));
    for (const char16_t* message : { u"ScrollDownPercentage", u"ScrollDownPercentage(-0.5)" }) {
        EXPECT_EQ(Send(u"Scroller", message), kActionDone);
        EXPECT_EQ(BodyOf(u"A")->GetTextOffsetY(), 0) << String(message).ToUtf8();
    }
    EXPECT_EQ(ProbeLog().back(), "Root:CanNotScrollDown<Scroller");
}

TEST_F(AugmentationTest, TextScrollKeyAndNewText)
{
    ASSERT_TRUE(Make(u"Class = Control\nAugmentation = Scroller\nText = a\\nb\\nc\\nd\\ne\\nf\\ng\n",
        u"[Scroller]\nClass = TextScrollAugmentation\nScrollDownPercentage = 0.5\n", u"Scroller"));
    ControlBody* body = BodyOf(u"A");
    EXPECT_EQ(Send(u"Scroller", u"ScrollDownPercentage"), kActionDone);
    // Half the height is 50, but seven lines of 20 exceed the control by just 40. New text sent to
    // the control makes the augmentation announce the scrolling state again, without a message of
    // its own.
    EXPECT_EQ(body->GetTextOffsetY(), 40);
    ProbeLog().clear();
    EXPECT_EQ(Send(u"A", u"Text(short)"), kActionDone);
    EXPECT_EQ(ProbeLog(), std::vector<std::string> { "Root:CanNotScrollDown<Scroller" });
}

// A control with neither bitmap nor colour lets the pointer through to what lies behind. The
// augmentation gives its body a selection mask, and the same point then finds the control.
TEST_F(AugmentationTest, NoClickThroughCatchesThePointerOnTransparentParts)
{
    ASSERT_TRUE(Make(u"Class = Control\n", u""));
    EXPECT_NE(Manager()->ControlAt({ 20, 20 }), dynamic_cast<Control*>(Find(u"A")));
    viewport = nullptr;
    ASSERT_TRUE(Make(u"Class = Control\nAugmentation = Solid\n", u"[Solid]\nClass = NoClickThroughAugmentation\n"));
    EXPECT_EQ(Manager()->ControlAt({ 20, 20 }), dynamic_cast<Control*>(Find(u"A")));
    EXPECT_NE(BodyOf(u"A")->GetSelectionMask(), nullptr);
}

TEST_F(AugmentationTest, PlaceMovesToThePointMinusTheOffsets)
{
    ASSERT_TRUE(Make(u"Class = Control\nAugmentation = Placer\n", u"[Placer]\nClass = PlacementAugmentation\n"));
    struct Case {
        const char16_t* message;
        Point position;
    };
    // Both offset pairs are subtracted: 100 - 10 - 5 = 85 and 100 - 20 - 5 = 75. Left-out offsets
    // count as 0, and a result below 0 is kept. The cases share one control, so the second also
    // shows that positions do not build on the previous one.
    const Case cases[] = {
        { u"Place(100, 100, 10, 20, 5, 5)", { 85, 75 } },
        { u"Place(30, 40)", { 30, 40 } },
        { u"Place(0, 0, -7, 3)", { 7, -3 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(u"Placer", c.message), kActionDone);
        EXPECT_EQ(BodyOf(u"A")->GetPosition(), c.position) << String(c.message).ToUtf8();
    }
}

TEST_F(AugmentationTest, EscapeHidesTheFocusedControl)
{
    ASSERT_TRUE(
        Make(u"Class = Control\nColor = 1, 1, 1\nAugmentation = Hider\n", u"[Hider]\nClass = HideOnEscAugmentation\n"));
    ControlBody* body = BodyOf(u"A");
    // The augmentation lets the body take the focus, and its key works only while the control has
    // it. Key 1 therefore does nothing before the Focus message and hides the control after it,
    // while key 2 leaves it shown even with the focus.
    EXPECT_NE(body->GetInputFlags() & kInputFocus, 0u);
    Manager()->DispatchKey(1, true, false);
    EXPECT_TRUE(body->IsShown());
    EXPECT_EQ(Send(u"A", u"Focus(true)"), kActionDone);
    Manager()->DispatchKey(2, true, false);
    EXPECT_TRUE(body->IsShown());
    Manager()->DispatchKey(1, true, false);
    EXPECT_FALSE(body->IsShown());
    EXPECT_EQ(Send(u"A", u"Visible(true)"), kActionDone);
    EXPECT_TRUE(body->IsShown());
}

} // namespace
