/*
 * Checks what the control manager does beyond holding the tree: it keeps an installed cursor in
 * front and tells it which shape to show, walks the bodies for a visitor, hands out posted
 * messages in its update once they are due, and leaves bodies that outlive it unconnected. A
 * cursor, a message and a visitor defined here write down the calls they get, and the tests
 * compare those records with what they expect.
 */
#include "RenderTestSupport.h"
#include "core/Clock.h"
#include "messenger/Message.h"
#include "render/BaseControlManagerMessageQueue.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Cursor.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;

// Logs set and request apart, since the manager uses one at installation and the other on pointer
// moves, and takes the new shape at once in both.
class TestCursor : public Cursor {
public:
    uint32_t GetShape() override { return shape; }
    bool SetShape(uint32_t id) override
    {
        calls.push_back("set" + std::to_string(id));
        shape = id;
        return true;
    }
    bool RequestShape(uint32_t id, bool) override
    {
        calls.push_back("request" + std::to_string(id));
        shape = id;
        return true;
    }
    uint32_t GetLoopCount() override { return 0; }
    uint32_t shape { 0 };
    Log calls;
};

class Note : public Message {
public:
    explicit Note(Log* log)
        : m_log(log)
    {
    }
    int Deliver(Object* target) override
    {
        m_log->push_back(dynamic_cast<ControlManager*>(target) ? "to manager" : "elsewhere");
        return kActionDone;
    }

private:
    // Not owned: the list must still exist when the message is delivered.
    Log* m_log;
};

class NameVisitor : public ControlBodyVisitor {
public:
    int Visit(ControlBody& body) override
    {
        auto* control = dynamic_cast<EventControl*>(body.GetControl());
        std::string name = control ? control->name : "layer";
        // Added before the test for stopAt, so the body that ends the walk is in the list too.
        names += name;
        return name == stopAt ? 1 : 0;
    }
    std::string names;
    std::string stopAt;
};

} // namespace

TEST(Manager, TheCursorLivesInFrontOfEverything)
{
    auto manager = MakeTestManager(100, 100);
    manager->RawMouseMove({ 50, 50 });
    auto button = AddControl(*manager, nullptr, "b", { 0, 0, 10, 10 });
    button->GetBody()->SetCursorShape(2, 0);
    RefPointer<TestCursor> cursor(new TestCursor);
    ASSERT_TRUE(cursor->CreateBody(manager.Get()));
    ASSERT_TRUE(cursor->Install());
    EXPECT_EQ(manager->GetCursorControl().Get(), cursor.Get());
    // Installing sets the rollover's shape at once; pointer moves request.
    EXPECT_EQ(cursor->calls, Log { "set1" });
    manager->RawMouseMove({ 6, 6 });
    EXPECT_EQ(cursor->calls, (Log { "set1", "request2" }));
    manager->RawMouseMove({ 50, 50 });
    EXPECT_EQ(cursor->calls.back(), "request1");
    // A cursor installed over a control starts with the control's shape.
    manager->RawMouseMove({ 6, 6 });
    cursor->Uninstall();
    cursor->calls.clear();
    ASSERT_TRUE(cursor->Install());
    EXPECT_EQ(cursor->calls, Log { "set2" });

    ControlBody* layer = cursor->GetBody()->GetParent();
    ASSERT_NE(layer, nullptr);
    // The first child is the frontmost, so the cursor's layer lies in front of the content layer,
    // its next sibling.
    EXPECT_EQ(layer->GetParent()->GetFirstChild(), layer);
    EXPECT_EQ(layer->GetNextSibling(), manager->GetContentLayer()->GetBody());

    cursor->Uninstall();
    EXPECT_EQ(manager->GetCursorControl().Get(), nullptr);
    EXPECT_EQ(cursor->GetBody()->GetParent(), nullptr);
}

TEST(Manager, VisitsFromTheRootBackToFront)
{
    auto manager = MakeTestManager();
    manager->RawMouseMove({ 600, 400 });
    auto a = AddControl(*manager, nullptr, "a", { 0, 0, 1, 1 });
    auto b = AddControl(*manager, nullptr, "b", { 0, 0, 1, 1 });
    auto c = AddControl(*manager, a.Get(), "c", { 0, 0, 1, 1 });
    NameVisitor all;
    EXPECT_TRUE(manager->VisitControls(all));
    // Root, content layer, a, its child c, b, then the cursor layer.
    EXPECT_EQ(all.names, "layerlayeracblayer");
    NameVisitor stopping;
    stopping.stopAt = "c";
    EXPECT_FALSE(manager->VisitControls(stopping));
    EXPECT_EQ(stopping.names, "layerlayerac");
}

TEST(Manager, PostedMessagesArriveDuringTheManagersFrame)
{
    // Time passes only through Advance. SetClock is given a pointer to this local, so the block
    // below ends the manager first and the clock is taken out before it goes.
    FixedClock clock(1000);
    SetClock(&clock);
    {
        auto manager = MakeTestManager();
        manager->GetUpdater()->Resync();
        Log log;
        // Due 20 after posting: the first frame comes at 10 and must leave it waiting, the second
        // at 20 delivers it.
        manager->GetMessageQueue()->Post(RefPointer<Message>(new Note(&log)), 20);
        clock.Advance(10);
        manager->Update();
        EXPECT_TRUE(log.empty());
        clock.Advance(10);
        manager->Update();
        EXPECT_EQ(log, Log { "to manager" });
        EXPECT_EQ(manager->GetUpdater()->GetTime(), 20.0f);
    }
    SetClock(nullptr);
}

TEST(Manager, BodiesOutlivingTheirManagerStayHarmless)
{
    RefPointer<EventControl> survivor;
    {
        auto manager = MakeTestManager();
        survivor = AddControl(*manager, nullptr, "s", { 0, 0, 10, 10 });
    }
    ControlBody* body = survivor->GetBody();
    EXPECT_EQ(body->GetManager(), nullptr);
    EXPECT_FALSE(body->IsConnected());
    // Without a manager the position can still change, but mouse capture and focus are refused.
    EXPECT_TRUE(body->SetPosition({ 4, 4 }));
    EXPECT_FALSE(body->CaptureMouse());
    EXPECT_FALSE(body->SetFocus(true));
}
