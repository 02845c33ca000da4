/*
 * Checks Region, a set of rectangles, by what it stores after adds, subtractions, merges, clipping
 * and erasing. The fixed cases turn the member list into text and compare it with an expected
 * list, so they pin the order of the members as well as their edges. The random test ignores that
 * order and compares pixel counts with a plain grid after each step, which shows both a wrong
 * union and an overlap.
 */
#include "render/Region.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace KOLVO;
using KOLVO::Testing::RectText;

namespace {

// Copies in iteration order, and the text comparisons below depend on that order.
std::vector<Rect> Members(const Region& region)
{
    return std::vector<Rect>(region.begin(), region.end());
}

// An empty list gives an empty string, so a region without members can be compared the same way.
std::string Text(const std::vector<Rect>& rects)
{
    std::string text;
    for (const Rect& r : rects)
        text += RectText(r);
    return text;
}

// The pixels of a 32 x 32 grid that a region covers, and whether its members
// overlap.
struct Coverage {
    // Stored row by row: pixel (x, y) is at y * 32 + x, so (3, 2) is entry 67.
    std::vector<int> count = std::vector<int>(32 * 32, 0);
    // Right and bottom are exclusive: { 0, 0, 2, 1 } touches entries 0 and 1. Rects must have
    // whole coordinates from 0 to 32, as the index is not checked.
    void Add(const Rect& r, int by)
    {
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x)
                count[size_t(y * 32 + x)] += by;
    }
};

} // namespace

TEST(Region, AddCases)
{
    // In the overlap case the second square loses its 5 x 5 corner inside the first. What is left
    // becomes the piece beside the member, { 10, 5, 15, 10 }, and the full-width band below it, {
    // 5, 10, 15, 15 }: 25 + 50 = 75 pixels, which is 100 - 25.
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> members;
    } cases[] = {
        { "an empty rect adds nothing", { { 5, 5, 5, 9 } }, {} },
        { "a rect inside a member changes nothing", { { 0, 0, 10, 10 }, { 2, 2, 5, 5 } }, { { 0, 0, 10, 10 } } },
        { "a rect over members replaces them", { { 2, 2, 4, 4 }, { 6, 6, 8, 8 }, { 0, 0, 10, 10 } },
            { { 0, 0, 10, 10 } } },
        { "an overlap adds only the uncovered bands", { { 0, 0, 10, 10 }, { 5, 5, 15, 15 } },
            { { 0, 0, 10, 10 }, { 10, 5, 15, 10 }, { 5, 10, 15, 15 } } },
        { "the same corner is kept once", { { 0, 0, 4, 4 }, { 0, 0, 4, 4 } }, { { 0, 0, 4, 4 } } },
    };
    for (const Case& c : cases) {
        Region region;
        for (const Rect& r : c.added)
            region.Add(r);
        EXPECT_EQ(Text(Members(region)), Text(c.members)) << c.what;
    }
}

TEST(Region, SubtractLeavesTheBandsAround)
{
    Region region(Rect { 0, 0, 30, 30 });
    region.Subtract(Rect { 10, 10, 20, 20 });
    // The strips above and below the hole keep the full width and only the middle band is split:
    // 300 + 100 + 100 + 300 = 800 pixels, which is 900 - 100.
    EXPECT_EQ(
        Text(Members(region)), Text({ { 0, 0, 30, 10 }, { 0, 10, 10, 20 }, { 20, 10, 30, 20 }, { 0, 20, 30, 30 } }));

    // A rect covering a member removes it; one outside changes nothing.
    region.Subtract(Rect { -5, -5, 40, 12 });
    region.Subtract(Rect { 50, 50, 60, 60 });
    // The first cut ends at y 12, so it swallows the top strip and also moves the tops of the two
    // side pieces from 10 to 12.
    EXPECT_EQ(Text(Members(region)), Text({ { 0, 12, 10, 20 }, { 20, 12, 30, 20 }, { 0, 20, 30, 30 } }));
}

TEST(Region, MergeCases)
{
    // In the case of the lower, taller right rect, both touch at x 10 for y 5 to 10 only. That
    // span becomes one wide band and the leftovers above and below stay separate: 50 + 100 + 100 =
    // 250 pixels, as before.
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> merged;
    } cases[] = {
        { "side by side", { { 0, 0, 10, 10 }, { 10, 0, 20, 10 } }, { { 0, 0, 20, 10 } } },
        { "stacked", { { 0, 0, 10, 10 }, { 0, 10, 10, 20 } }, { { 0, 0, 10, 20 } } },
        { "side by side, the right one lower and taller", { { 0, 0, 10, 10 }, { 10, 5, 20, 20 } },
            { { 0, 0, 10, 5 }, { 0, 5, 20, 10 }, { 10, 10, 20, 20 } } },
        { "a four-way split joins again",
            { { 0, 0, 30, 10 }, { 0, 10, 10, 20 }, { 20, 10, 30, 20 }, { 10, 10, 20, 20 } }, { { 0, 0, 30, 20 } } },
        // Joining across the full height of q would cover what neither holds.
        { "side by side, the right one ending higher stays apart", { { 0, 0, 10, 20 }, { 10, 5, 20, 10 } },
            { { 0, 0, 10, 20 }, { 10, 5, 20, 10 } } },
        { "touching corners only", { { 0, 0, 10, 10 }, { 10, 10, 20, 20 } }, { { 0, 0, 10, 10 }, { 10, 10, 20, 20 } } },
    };
    for (const Case& c : cases) {
        Region region;
        for (const Rect& r : c.added)
            region.Add(r);
        region.Merge();
        EXPECT_EQ(Text(Members(region)), Text(c.merged)) << c.what;
    }
}

TEST(Region, IntersectBoundsAndIndexing)
{
    Region region;
    region.Add({ 0, 0, 10, 10 });
    region.Add({ 20, 20, 30, 30 });
    // The bounds span the gap between the two members, which neither of them covers.
    EXPECT_EQ(region.Bounds(), (Rect { 0, 0, 30, 30 }));
    EXPECT_EQ(Region().Bounds(), Rect {});
    Region inside = region.Intersect({ 5, 5, 25, 25 });
    EXPECT_EQ(Text(Members(inside)), Text({ { 5, 5, 10, 10 }, { 20, 20, 25, 25 } }));
    // Intersect returned a new region, so the source still has both members.
    EXPECT_EQ(region.Count(), 2u);
    EXPECT_EQ(region.At(1), (Rect { 20, 20, 30, 30 }));
    region.EraseAt(0);
    EXPECT_EQ(Text(Members(region)), Text({ { 20, 20, 30, 30 } }));
}

// Random unions and differences on a small grid keep exactly the pixels a
// plain coverage count says, with no member overlapping another.
TEST(Region, RandomOperationsKeepTheUnionExactAndDisjoint)
{
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20240531);
    // Both ends are included, since 32 is a valid right or bottom edge.
    std::uniform_int_distribution<int> coordinate(0, 32);
    for (int round = 0; round < 300; ++round) {
        Region region;
        std::vector<char> expected(32 * 32, 0);
        for (int step = 0; step < 12; ++step) {
            int a = coordinate(random), b = coordinate(random), c = coordinate(random), d = coordinate(random);
            // Sorting the pairs keeps left <= right and top <= bottom. Equal draws give an empty
            // rect, which must change nothing in the region, just as the pixel loops below then do
            // nothing.
            Rect r { float(std::min(a, b)), float(std::min(c, d)), float(std::max(a, b)), float(std::max(c, d)) };
            bool add = random() % 3 != 0;
            if (add) {
                region.Add(r);
            } else if (random() % 2) {
                region.Subtract(r);
            } else {
                // The same cut made through the overload that takes a region.
                Region cut(r);
                region.Subtract(cut);
            }
            // Merging only about half the time lets later steps start from joined and from split
            // members alike.
            if (random() % 2)
                region.Merge();
            // The last operation on a pixel wins. It is set to 1 or 0 and not counted up, so
            // adding it twice still expects 1.
            for (int y = int(r.top); y < int(r.bottom); ++y)
                for (int x = int(r.left); x < int(r.right); ++x)
                    expected[size_t(y * 32 + x)] = add ? 1 : 0;
            Coverage coverage;
            for (const Rect& member : region) {
                // An empty member would add nothing to the counts, so it has to be caught here.
                ASSERT_FALSE(member.IsEmpty());
                coverage.Add(member, 1);
            }
            // Two overlapping members give a count of 2, which matches neither 0 nor 1, so one
            // comparison checks the union and the disjointness.
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(coverage.count[i], int(expected[i]))
                    << "round " << round << " step " << step << " pixel " << i;
        }
    }
}
