/*
 * Pins down the lifetime rules of Object: reference counts, adoption, aggregation, shared locks
 * and searches through the tree. Node overrides the hooks to write each call to g_log, so the
 * tests can compare whole sequences of events. The log is shared, and tests that read it clear it
 * first.
 */
#include "core/Object.h"
#include "core/RefPointer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

std::vector<std::string> g_log;

class Node : public virtual Object {
public:
    explicit Node(std::string name, Object* donor = nullptr)
        : Object(donor)
        , m_name(std::move(name))
    {
    }
    ~Node() override { g_log.push_back("~" + m_name); }
    void FinalRelease() override { g_log.push_back("final " + m_name); }
    void WillRelease(Object& child) override { g_log.push_back("will " + Name(child)); }
    void ReleasedBy(Object& parent) override { g_log.push_back(m_name + " released by " + Name(parent)); }
    bool CanAdopt(Object& child) override { return !refuseAdoption; }
    void DidAdopt(Object& child) override { g_log.push_back("did adopt " + Name(child)); }
    void AdoptedBy(Object& parent) override { g_log.push_back(m_name + " adopted by " + Name(parent)); }

    // Object is a virtual base, so only dynamic_cast can get back to Node. It throws for anything
    // else, which means the hooks work only between Nodes.
    static std::string Name(Object& o) { return dynamic_cast<Node&>(o).m_name; }
    bool refuseAdoption { false };

private:
    std::string m_name;
};

} // namespace

TEST(Object, ReferenceCountStartsAtZeroAndRefPointerTakesOne)
{
    g_log.clear();
    Node* node = new Node("n");
    EXPECT_EQ(node->ReferenceCount(), 0);
    {
        RefPointer<Node> p(node);
        EXPECT_EQ(node->ReferenceCount(), 1);
        RefPointer<Node> q = p;
        EXPECT_EQ(node->ReferenceCount(), 2);
        q = node; // the same pointer again changes nothing
        EXPECT_EQ(node->ReferenceCount(), 2);
    }
    EXPECT_EQ(g_log, (std::vector<std::string> { "final n", "~n" }));
}

// Adoption holds the sole reference to each child, so releasing it destroys the child at once.
// Each child goes through both hooks, its final release and its destructor before the next one
// starts, and the parent's own final release follows the last child.
TEST(Object, ChildrenAreReleasedLastFirstBeforeFinalRelease)
{
    g_log.clear();
    {
        RefPointer<Node> parent(new Node("parent"));
        ASSERT_TRUE(parent->Adopt(new Node("first")));
        ASSERT_TRUE(parent->Adopt(new Node("second")));
        g_log.clear();
    }
    EXPECT_EQ(g_log,
        (std::vector<std::string> { "will second", "second released by parent", "final second", "~second", "will first",
            "first released by parent", "final first", "~first", "final parent", "~parent" }));
}

TEST(Object, AdoptionOrderAndRefusals)
{
    g_log.clear();
    RefPointer<Node> a(new Node("a"));
    RefPointer<Node> b(new Node("b"));
    RefPointer<Node> child(new Node("child"));
    ASSERT_TRUE(a->Adopt(child.Get()));
    EXPECT_EQ(g_log, (std::vector<std::string> { "did adopt child", "child adopted by a" }));
    // One reference belongs to the RefPointer and one to the owner. A refused adoption must not
    // add another.
    EXPECT_EQ(child->ReferenceCount(), 2);

    // A child that already has an owner is refused and nothing changes.
    EXPECT_FALSE(b->Adopt(child.Get()));
    EXPECT_EQ(child->Owner(), a.Get());
    EXPECT_TRUE(b->Children().empty());
    EXPECT_EQ(child->ReferenceCount(), 2);

    // A veto leaves both unchanged.
    RefPointer<Node> orphan(new Node("orphan"));
    b->refuseAdoption = true;
    EXPECT_FALSE(b->Adopt(orphan.Get()));
    EXPECT_EQ(orphan->Owner(), nullptr);
    EXPECT_EQ(orphan->ReferenceCount(), 1);
}

// A reference taken on the part is counted on the whole, hence 2 with both pointers held. Dropping
// holdWhole therefore destroys nothing; the last pointer ends both, the part first.
TEST(Object, ReferencesToAnAggregatedPartKeepTheWholeAlive)
{
    g_log.clear();
    Node* whole = new Node("whole");
    Node* part = new Node("part");
    RefPointer<Node> holdWhole(whole);
    ASSERT_TRUE(whole->Aggregate(part));
    EXPECT_EQ(part->AggregateRoot(), whole);
    RefPointer<Node> holdPart(part);
    EXPECT_EQ(whole->ReferenceCount(), 2);
    holdWhole = nullptr;
    EXPECT_TRUE(g_log.empty() || g_log.back() != "~whole");
    holdPart = nullptr;
    // Aggregated children skip the will-release and released-by hooks.
    EXPECT_EQ(g_log, (std::vector<std::string> { "final part", "~part", "final whole", "~whole" }));
}

// A donor can be given at construction, as for b, or later through ShareLockOf, as for c. Each
// sharing object counts as one holder until it is released.
TEST(Object, LockDonorsShareOneLock)
{
    RefPointer<Node> a(new Node("a"));
    RefPointer<Node> b(new Node("b", a.Get()));
    EXPECT_EQ(a->Lock(), b->Lock());
    int32_t holders = a->Lock()->HolderCount();
    RefPointer<Node> c(new Node("c"));
    c->ShareLockOf(a.Get());
    EXPECT_EQ(c->Lock(), a->Lock());
    EXPECT_EQ(a->Lock()->HolderCount(), holders + 1);
    c = nullptr;
    EXPECT_EQ(a->Lock()->HolderCount(), holders);
    // The lock outlives the donor while another object shares it.
    a = nullptr;
    // Declared after b, the guard is destroyed before it, so the lock is let go while b still
    // exists.
    ObjectLock guard(*b);
    SUCCEED();
}

// The search begins with the object itself, so a Marker finds itself and left is its own nearest
// Node. Without a match anywhere in the tree the result is null.
TEST(Object, FindNearestSearchesDownThenUp)
{
    struct Marker : public Node {
        using Node::Node;
    };
    RefPointer<Node> root(new Node("root"));
    Node* left = new Node("left");
    Node* right = new Node("right");
    root->Adopt(left);
    root->Adopt(right);
    Marker* marker = new Marker("marker");
    right->Adopt(marker);
    EXPECT_EQ(FindNearest<Marker>(*left), marker); // up to root, then into right
    EXPECT_EQ(FindNearest<Marker>(*marker), marker);
    EXPECT_EQ(FindNearest<Node>(*left), left);
    RefPointer<Node> lone(new Node("lone"));
    EXPECT_EQ(FindNearest<Marker>(*lone), nullptr);
}
