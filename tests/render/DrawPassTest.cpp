#include "RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;

class DrawPass : public ::testing::Test {
protected:
    void SetUp() override { manager = MakeTestManager(100, 100); }
    Log Draw()
    {
        manager->drawLog.clear();
        manager->DrawDirtyRegion();
        Log drawn;
        for (const std::string& entry : manager->drawLog)
            if (entry.rfind("layer:", 0) != 0)
                drawn.push_back(entry);
        return drawn;
    }
    RefPointer<TestManager> manager;
};

} // namespace

// Back to front, and every body only where nothing opaque lies in front.
TEST_F(DrawPass, EachBodyDrawsOnlyItsUncoveredParts)
{
    auto back = AddControl(*manager, nullptr, "back", { 0, 0, 60, 60 });
    auto front = AddControl(*manager, nullptr, "front", { 20, 20, 40, 40 });
    Draw();
    manager->Invalidate({ 0, 0, 100, 100 });
    EXPECT_EQ(Draw(),
        (Log {
            "back:(0,40,60,60)", "back:(40,20,60,40)", "back:(0,20,20,40)", "back:(0,0,60,20)", "front:(0,0,20,20)" }));

    // A body wholly behind an opaque one is not asked to draw at all.
    auto hidden = AddControl(*manager, nullptr, "hidden", { 25, 25, 35, 35 });
    hidden->GetBody()->PlaceInFrontOf(manager->GetContentLayer()->GetBody());
    Draw();
    manager->Invalidate({ 0, 0, 100, 100 });
    for (const std::string& entry : Draw())
        EXPECT_NE(entry.rfind("hidden", 0), 0u) << entry;
}

TEST_F(DrawPass, TransparentBodiesLetWhatIsBehindDrawFirst)
{
    auto opaque = AddControl(*manager, nullptr, "opaque", { 0, 0, 50, 50 });
    auto glass = AddControl(*manager, nullptr, "glass", { 10, 10, 30, 30 }, false);
    Draw();
    manager->Invalidate({ 10, 10, 30, 30 });
    EXPECT_EQ(Draw(), (Log { "opaque:(10,10,30,30)", "glass:(0,0,20,20)" }));
}

TEST_F(DrawPass, OnlyTheScreenIsDrawn)
{
    auto body = AddControl(*manager, nullptr, "body", { 0, 0, 100, 100 });
    Draw();
    manager->Invalidate({ 90, 90, 130, 130 });
    manager->Invalidate({ 200, 200, 300, 300 });
    EXPECT_EQ(Draw(), (Log { "body:(90,90,100,100)" }));
    EXPECT_TRUE(manager->DirtyRegion().IsEmpty());
}

// Children are clipped to their parent, and a body straddling two dirty
// rects draws once per rect.
TEST_F(DrawPass, ChildrenDrawInsideTheirParentOncePerDirtyRect)
{
    auto parent = AddControl(*manager, nullptr, "parent", { 10, 10, 30, 30 });
    auto child = AddControl(*manager, parent.Get(), "child", { 10, 10, 40, 40 });
    Draw();
    manager->Invalidate({ 0, 0, 100, 15 });
    manager->Invalidate({ 0, 25, 100, 100 });
    EXPECT_EQ(Draw(), (Log { "parent:(0,0,20,5)", "parent:(0,15,10,20)", "child:(0,5,10,10)" }));
}

TEST_F(DrawPass, ChangesInvalidateWhatTheBodyCoveredAndCovers)
{
    auto body = AddControl(*manager, nullptr, "body", { 0, 0, 10, 10 });
    Draw();
    body->GetBody()->SetPosition({ 50, 50 });
    EXPECT_EQ(manager->DirtyRegion().Count(), 2u);
    EXPECT_EQ(manager->DirtyRegion().Bounds(), (Rect { 0, 0, 60, 60 }));
    Draw();

    // A hidden body invalidates nothing; what it shows changes nothing on
    // screen until it is shown again.
    body->GetBody()->SetVisible(false);
    Draw();
    body->GetBody()->SetColor(1, 0, 0, 1);
    body->GetBody()->SetPosition({ 70, 70 });
    EXPECT_TRUE(manager->DirtyRegion().IsEmpty());
    body->GetBody()->SetVisible(true);
    EXPECT_EQ(manager->DirtyRegion().Bounds(), (Rect { 70, 70, 80, 80 }));
}
