/*
 * Feeds raw mouse, key and window input to a test manager and checks which controls and observers
 * hear of it, and in what order. The fixture puts two opaque 50 x 50 controls on a 200 x 200
 * screen, L at x 0 and R at x 100, both writing to one log, so an expected list also fixes the
 * order between controls. Take empties that log, so each check covers only what came after the
 * last one. Positions in the expected strings are relative to the control that receives the event.
 */
#include "RenderTestSupport.h"
#include "render/KeyboardObserver.h"
#include "render/MouseObserver.h"
#include "render/OSWindowObserver.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;

// Drops the positions and keeps only the kind of event and the button number.
struct MouseLog : MouseObserver {
    void MouseMoved(Point) override { events.push_back("move"); }
    void ButtonDown(Point, uint32_t b) override { events.push_back("down" + std::to_string(b)); }
    void ButtonUp(Point, uint32_t b) override { events.push_back("up" + std::to_string(b)); }
    void DoubleClick(Point, uint32_t b) override { events.push_back("double" + std::to_string(b)); }
    Log events;
};

// Codes are written in decimal, so 'a' is recorded as "char97".
struct KeyLog : KeyboardObserver {
    void KeyDown(uint32_t k, bool) override { events.push_back("down" + std::to_string(k)); }
    void KeyUp(uint32_t k) override { events.push_back("up" + std::to_string(k)); }
    void Character(uint32_t c, bool) override { events.push_back("char" + std::to_string(c)); }
    Log events;
};

class Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = MakeTestManager(200, 200);
        // Away from every control, so that attaching them moves no rollover.
        manager->RawMouseMove({ 190, 190 });
        left = AddControl(*manager, nullptr, "L", { 0, 0, 50, 50 });
        right = AddControl(*manager, nullptr, "R", { 100, 0, 150, 50 });
        left->shared = right->shared = &log;
    }
    // Log writes each line to the control's own list too, so those lists are emptied along with
    // the shared one.
    Log Take()
    {
        Log taken;
        taken.swap(log);
        left->events.clear();
        right->events.clear();
        return taken;
    }
    void Move(float x, float y) { manager->RawMouseMove({ x, y }); }
    void Press(float x, float y, uint32_t button = 0) { manager->RawMouseButton({ x, y }, button, true, false); }
    void Release(float x, float y, uint32_t button = 0) { manager->RawMouseButton({ x, y }, button, false, false); }

    // The log outlives the controls, which still talk while they go.
    Log log;
    // Members are destroyed in reverse order, so left and right let go of their controls before
    // this pointer releases the manager.
    RefPointer<TestManager> manager;
    RefPointer<EventControl> left, right;
};

} // namespace

TEST_F(Routing, RolloverFollowsThePointer)
{
    Move(10, 10);
    EXPECT_EQ(Take(), Log { "L.MouseEntered(10,10)" });
    Move(12, 10);
    EXPECT_EQ(Take(), (Log { "L.MouseMoved(12,10)" }));
    Move(110, 5);
    // L hears the move that takes the pointer away before it hears the leave, and only then does R
    // hear the enter, with x 110 - 100 = 10.
    EXPECT_EQ(Take(), (Log { "L.MouseMoved(110,5)", "L.MouseLeft(110,5)", "R.MouseEntered(10,5)" }));
    EXPECT_EQ(manager->GetRolloverControl(), right.Get());
    Move(80, 80);
    // The point is over neither control. R still gets it in its own coordinates, 80 - 100 = -20,
    // and nothing is entered afterwards.
    EXPECT_EQ(Take(), (Log { "R.MouseMoved(-20,80)", "R.MouseLeft(-20,80)" }));
    EXPECT_EQ(manager->GetRolloverControl(), nullptr);
}

// An opaque body without mouse input still hides what lies behind it.
TEST_F(Routing, HitTestingStopsAtTheFirstOpaqueBody)
{
    auto cover = AddControl(*manager, nullptr, "C", { 0, 0, 20, 20 });
    cover->GetBody()->RemoveInputFlags(kInputMouse);
    Move(10, 10);
    // ControlAt ignores the input flags and reports the cover. The rollover does need the mouse
    // flag, and it becomes null instead of falling through to L.
    EXPECT_EQ(manager->ControlAt({ 10, 10 }), cover.Get());
    EXPECT_EQ(manager->GetRolloverControl(), nullptr);
    EXPECT_EQ(manager->ControlAt({ 30, 30 }), left.Get());
    // Transparent bodies without a mask are not hit; hidden ones are skipped.
    cover->GetBody()->SetTransparent(true);
    EXPECT_EQ(manager->ControlAt({ 10, 10 }), left.Get());
    left->GetBody()->SetVisible(false);
    EXPECT_EQ(manager->ControlAt({ 10, 10 }), nullptr);
}

TEST_F(Routing, ClickOnARelease)
{
    Move(10, 10);
    Take();
    Press(10, 10);
    // The release comes at a new position, so L hears a move to (11,10) before the button goes up.
    // The click carries the position of the release.
    Release(11, 10);
    EXPECT_EQ(
        Take(), (Log { "L.ButtonDown0(10,10)", "L.MouseMoved(11,10)", "L.ButtonUp0(11,10)", "L.Clicked0(11,10)" }));
}

TEST_F(Routing, DraggingOffAButtonGivesNoClick)
{
    // The pointer still rests at (190,190) from SetUp, so the press itself makes it enter L first.
    Press(10, 10);
    Move(110, 10);
    // A held button keeps the rollover on L although the pointer is now over R. L therefore gets
    // the button up, without a click, and R is entered only after that.
    EXPECT_EQ(manager->GetRolloverControl(), left.Get());
    Release(110, 10);
    EXPECT_EQ(Take(),
        (Log { "L.MouseEntered(10,10)", "L.ButtonDown0(10,10)", "L.MouseMoved(110,10)", "L.MouseLeft(110,10)",
            "L.ButtonUp0(110,10)", "R.MouseEntered(10,10)" }));
    EXPECT_EQ(manager->GetRolloverControl(), right.Get());
}

TEST_F(Routing, OtherButtonsReachOnlyTheMouseObserversYetMoveTheFocus)
{
    MouseLog observer;
    manager->AddMouseObserver(&observer, false);
    Move(10, 10);
    Take();
    Press(10, 10, 1);
    Release(10, 10, 1);
    // The press and release of button 1 leave no trace in the control's log, while the observer
    // has seen both.
    EXPECT_EQ(Take(), Log {});
    EXPECT_EQ(observer.events, (Log { "move", "down1", "up1" }));
    // A release the manager never saw pressed is dropped.
    Release(10, 10, 2);
    // Still three events: no "up2" was added.
    EXPECT_EQ(observer.events.size(), 3u);
    manager->RemoveMouseObserver(&observer);

    left->GetBody()->AddInputFlags(kInputFocus);
    for (uint32_t button : { 1u, 2u }) {
        // Clearing the focus makes each press win it anew, and the Take after it drops the
        // FocusLost of the round before.
        manager->SetFocusControl(nullptr);
        Take();
        Press(10, 10, button);
        Release(10, 10, button);
        EXPECT_EQ(manager->GetFocusControl(), left.Get()) << button;
        EXPECT_EQ(Take(), Log { "L.FocusGained(1)" }) << button;
    }
}

TEST_F(Routing, DisabledInputReachesOnlyTheRawObservers)
{
    MouseLog raw, gated;
    KeyLog rawKeys, gatedKeys;
    // The flag decides who still hears input while it is disabled: true for the raw observers,
    // false for the gated ones.
    manager->AddMouseObserver(&raw, true);
    manager->AddMouseObserver(&gated, false);
    manager->AddKeyboardObserver(&rawKeys, true);
    manager->AddKeyboardObserver(&gatedKeys, false);
    left->GetBody()->AddInputFlags(kInputFocus);
    // L gets the focus while input is still enabled, so its silence below comes from the disabling
    // and not from a missing focus.
    ASSERT_TRUE(manager->SetFocusControl(left.Get()));
    Take();
    manager->SetInputEnabled(false);
    Move(10, 10);
    Press(10, 10);
    Release(10, 10);
    manager->RawKey(30, true, false);
    manager->RawCharacter('a', false);
    EXPECT_EQ(raw.events, (Log { "move", "down0", "up0" }));
    EXPECT_EQ(rawKeys.events, (Log { "down30", "char97" }));
    EXPECT_TRUE(gated.events.empty() && gatedKeys.events.empty());
    EXPECT_EQ(Take(), Log {});

    manager->SetInputEnabled(true);
    manager->RawKey(30, true, false);
    manager->RawKey(30, false, false);
    manager->RawCharacter('a', false);
    // The focus outlasted the disabled phase, so the keys reach L again without a new
    // SetFocusControl.
    EXPECT_EQ(Take(), (Log { "L.KeyDown30", "L.KeyUp30", "L.Char97" }));
    uint8_t keys[256];
    manager->GetKeyStates(keys);
    // Key codes index the table. Key 30 was also pressed while input was disabled, but its later
    // release leaves it up, whereas 57 is never released and reads 1.
    EXPECT_EQ(keys[30], 0);
    manager->RawKey(57, true, false);
    manager->GetKeyStates(keys);
    EXPECT_EQ(keys[57], 1);
    // The observers are locals and the manager outlives the test body, so they must be removed
    // before they go out of scope.
    manager->RemoveMouseObserver(&raw);
    manager->RemoveMouseObserver(&gated);
    manager->RemoveKeyboardObserver(&rawKeys);
    manager->RemoveKeyboardObserver(&gatedKeys);
}

TEST_F(Routing, CaptureKeepsTheRolloverUntilReleased)
{
    Move(10, 10);
    ASSERT_TRUE(left->GetBody()->CaptureMouse());
    EXPECT_TRUE(left->GetBody()->HasCapture());
    // The point lies over R, yet the capture keeps L as the rollover. L is still told that the
    // pointer left it.
    Move(120, 10);
    EXPECT_EQ(manager->GetRolloverControl(), left.Get());
    EXPECT_EQ(
        Take(), (Log { "L.MouseEntered(10,10)", "L.CaptureGained", "L.MouseMoved(120,10)", "L.MouseLeft(120,10)" }));
    // The pointer is outside, so the release hands the rollover on.
    EXPECT_TRUE(left->GetBody()->ReleaseMouse());
    EXPECT_EQ(Take(), (Log { "L.CaptureLost", "R.MouseEntered(20,10)" }));

    // A second body taking the capture takes it from the first.
    ASSERT_TRUE(right->GetBody()->CaptureMouse());
    ASSERT_TRUE(left->GetBody()->CaptureMouse());
    // R loses the capture before L gains it. The pointer is still over R, so L gains the capture
    // without a MouseEntered.
    EXPECT_EQ(Take(), (Log { "R.CaptureGained", "R.CaptureLost", "R.MouseLeft(20,10)", "L.CaptureGained" }));
    // Without mouse input a body cannot capture, and losing the flag releases.
    left->GetBody()->RemoveInputFlags(kInputMouse);
    EXPECT_FALSE(left->GetBody()->HasCapture());
    EXPECT_FALSE(left->GetBody()->CaptureMouse());
}

TEST_F(Routing, FocusMovesToTheNearestFocusableAncestor)
{
    auto group = AddControl(*manager, nullptr, "G", { 0, 100, 100, 200 });
    // Cuts both controls off from the shared log at the end of the test. Being declared after
    // group and inner, it is destroyed before their pointers are.
    struct Quiet {
        EventControl* a;
        EventControl* b;
        ~Quiet() { a->shared = b->shared = nullptr; }
    };
    auto inner = AddControl(*manager, group.Get(), "I", { 0, 0, 50, 50 });
    group->shared = inner->shared = &log;
    Quiet quiet { group.Get(), inner.Get() };
    Press(10, 110);
    Release(10, 110);
    EXPECT_EQ(manager->GetFocusControl(), nullptr);

    group->GetBody()->AddInputFlags(kInputFocus);
    Take();
    Press(10, 110);
    EXPECT_EQ(manager->GetFocusControl(), group.Get());
    // The press goes to I, but the focus climbs to G, the nearest one with the flag.
    EXPECT_EQ(Take(), (Log { "I.ButtonDown0(10,10)", "G.FocusGained(1)" }));
    Release(10, 110);
    Take();

    // The direct form checks the body itself.
    EXPECT_FALSE(manager->SetFocusControl(inner.Get()));
    inner->GetBody()->AddInputFlags(kInputFocus);
    inner->GetBody()->SetEnabled(false);
    EXPECT_FALSE(manager->SetFocusControl(inner.Get()));
    inner->GetBody()->SetEnabled(true);
    inner->GetBody()->SetVisible(false);
    EXPECT_FALSE(manager->SetFocusControl(inner.Get()));
    EXPECT_EQ(manager->GetFocusControl(), group.Get());
    inner->GetBody()->SetVisible(true);
    Take();
    EXPECT_TRUE(manager->SetFocusControl(inner.Get()));
    // The old holder hears its loss first. A press reports FocusGained(1), this direct call
    // FocusGained(0).
    EXPECT_EQ(Take(), (Log { "G.FocusLost", "I.FocusGained(0)" }));

    // Losing the focus flag hands the focus up the tree; hiding clears it.
    inner->GetBody()->RemoveInputFlags(kInputFocus);
    EXPECT_EQ(manager->GetFocusControl(), group.Get());
    group->GetBody()->SetVisible(false);
    EXPECT_EQ(manager->GetFocusControl(), nullptr);
    EXPECT_FALSE(inner->GetBody()->SetFocus(true));
}

TEST_F(Routing, WindowEventsReachTheObservers)
{
    struct Closer : OSWindowObserver {
        bool CanClose() override { return allow; }
        void Closed() override { ++closed; }
        void FocusChanged(bool gained) override { focus.push_back(gained); }
        bool allow { true };
        int closed { 0 };
        std::vector<bool> focus;
    };
    RefPointer<Closer> first(new Closer), second(new Closer);
    first->AttachTo(manager.Get());
    second->AttachTo(manager.Get());
    EXPECT_TRUE(manager->QueryClose());
    second->allow = false;
    // One refusal is enough, although the first observer still agrees.
    EXPECT_FALSE(manager->QueryClose());
    left->GetBody()->AddInputFlags(kInputFocus);
    manager->SetFocusControl(left.Get());
    manager->WindowFocusChanged(false);
    // A window that loses the focus also takes it from the control that held it.
    EXPECT_EQ(manager->GetFocusControl(), nullptr);
    EXPECT_EQ(first->focus, std::vector<bool> { false });
    // Detached before the close, so only the first observer counts it.
    second->Detach();
    manager->WindowClosed();
    EXPECT_EQ(first->closed, 1);
    EXPECT_EQ(second->closed, 0);
}
