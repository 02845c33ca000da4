/*
 * Exercises trees of object factories: which factories may join, how a request finds its way down,
 * and in what order candidates are tried. MakeOne is the leaf, creating its type only when the
 * arguments carry its name and logging each try in g_tried, which tests clear before reading. Each
 * tree level keeps a map from type to the child that can make it.
 */
#include "core/ObjectFactory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace KOLVO {

// Class names chosen so that their decorated names sort differently from
// their class names: the length prefix would put JPEG last.
class BMPThing : public virtual Object { };
class JPEGThing : public virtual Object { };
class PCXThing : public virtual Object { };
class TGAThing : public virtual Object { };
class Widget : public virtual Object { };
class Gadget : public virtual Object { };
class Base : public virtual Object { };

} // namespace KOLVO

using namespace KOLVO;

namespace {

std::vector<std::string> g_tried;

struct NamedArgs : public ObjectFactoryArgs {
    std::string accept;
};

// Makes T only for a NamedArgs whose accept equals this factory's name. The try is logged first,
// so refusals show in g_tried as well. Null arguments, or arguments of another kind, fail the cast
// and give null, which lets a helper go on to its next entry.
template<class T>
class MakeOne : public ObjectFactoryHelper<T> {
public:
    explicit MakeOne(std::string name)
        : m_name(std::move(name))
    {
    }
    T* CreateInstance(ObjectFactoryArgs* args) override
    {
        g_tried.push_back(m_name);
        auto* named = dynamic_cast<NamedArgs*>(args);
        if (!named || named->accept != m_name)
            return nullptr;
        return new T;
    }

private:
    std::string m_name;
};

class Tree : public RecursiveObjectFactory { };
class BaseTree : public RecursiveObjectFactoryHelper<Base> { };

} // namespace

TEST(TypeInfoLess, OrdersByClassName)
{
    TypeInfoLess less;
    std::vector<const std::type_info*> types
        = { &typeid(TGAThing), &typeid(PCXThing), &typeid(JPEGThing), &typeid(BMPThing) };
    std::sort(types.begin(), types.end(), less);
    EXPECT_EQ(types,
        (std::vector<const std::type_info*> {
            &typeid(BMPThing), &typeid(JPEGThing), &typeid(PCXThing), &typeid(TGAThing) }));
    // An element must not sort before itself, as std::sort and ordered maps require of their
    // comparison.
    EXPECT_FALSE(less(&typeid(Widget), &typeid(Widget)));
}

// A type may have one factory in the whole tree: right holds none for Widget, yet refuses w2
// because left has w1 under the same root. Factories expected to be refused sit in a RefPointer,
// since no owner takes them.
TEST(RecursiveObjectFactory, RefusesOverlapAnywhereInTheTree)
{
    RefPointer<Tree> root(new Tree);
    Tree* left = new Tree;
    Tree* right = new Tree;
    ASSERT_TRUE(root->Adopt(left));
    ASSERT_TRUE(root->Adopt(right));
    ASSERT_TRUE(left->Adopt(new MakeOne<Widget>("w1")));
    EXPECT_TRUE(root->CanCreate(typeid(Widget)));

    // A second Widget factory is refused under a different branch of the tree.
    RefPointer<MakeOne<Widget>> second(new MakeOne<Widget>("w2"));
    EXPECT_FALSE(right->Adopt(second.Get()));
    EXPECT_FALSE(root->Adopt(second.Get()));
    EXPECT_TRUE(right->Adopt(new MakeOne<Gadget>("g")));

    // Factories enter only by adoption, and only factories.
    RefPointer<MakeOne<Gadget>> aggregated(new MakeOne<Gadget>("x"));
    EXPECT_FALSE(root->Aggregate(aggregated.Get()));
    RefPointer<Object> plain(new Widget);
    EXPECT_FALSE(root->Adopt(plain.Get()));

    NamedArgs args;
    args.accept = "w1";
    RefPointer<Widget> made = root->CreateAs<Widget>(&args);
    EXPECT_TRUE(made);
    // The Gadget factory exists but is named "g", so arguments accepting "w1" make it return null.
    EXPECT_FALSE(root->CreateAs<Gadget>(&args));
}

TEST(RecursiveObjectFactory, ReleasedFactoriesLeaveEveryLevel)
{
    RefPointer<Tree> root(new Tree);
    Tree* middle = new Tree;
    ASSERT_TRUE(root->Adopt(middle));
    auto* widgets = new MakeOne<Widget>("w1");
    ASSERT_TRUE(middle->Adopt(widgets));
    // The root's entry names the child that leads to the factory, not the factory itself, so
    // requests descend one level at a time.
    EXPECT_EQ(root->Map().at(&typeid(Widget)).Get(), middle);
    EXPECT_EQ(middle->Map().at(&typeid(Widget)).Get(), widgets);

    // The release protocol calls the owner's will-release hook for each child.
    middle->WillRelease(*widgets);
    EXPECT_FALSE(middle->CanCreate(typeid(Widget)));
    EXPECT_FALSE(root->CanCreate(typeid(Widget)));
    EXPECT_TRUE(root->Adopt(new MakeOne<Widget>("w2")));
}

// A request for Base tries the entries by class name until one returns an object: accepting "pcx"
// stops after bmp, jpeg and pcx, and accepting "none" tries all four and gives null.
TEST(RecursiveObjectFactoryHelper, TriesEntriesInTypeOrderForTheBaseType)
{
    struct BMP : BMPThing, Base { };
    RefPointer<BaseTree> tree(new BaseTree);
    // Adopted out of order: the map orders them by class name.
    ASSERT_TRUE(tree->Adopt(new MakeOne<TGAThing>("tga")));
    ASSERT_TRUE(tree->Adopt(new MakeOne<PCXThing>("pcx")));
    ASSERT_TRUE(tree->Adopt(new MakeOne<JPEGThing>("jpeg")));
    ASSERT_TRUE(tree->Adopt(new MakeOne<BMPThing>("bmp")));
    EXPECT_TRUE(tree->CanCreate(typeid(Base)));

    g_tried.clear();
    NamedArgs args;
    args.accept = "pcx";
    // The result is held as an Object because PCXThing does not derive from Base.
    RefPointer<Object> made(tree->Create(typeid(Base), &args));
    EXPECT_TRUE(made);
    EXPECT_EQ(g_tried, (std::vector<std::string> { "bmp", "jpeg", "pcx" }));

    g_tried.clear();
    args.accept = "none";
    EXPECT_EQ(tree->Create(typeid(Base), &args), nullptr);
    EXPECT_EQ(g_tried, (std::vector<std::string> { "bmp", "jpeg", "pcx", "tga" }));

    // A helper answering for Base refuses another factory that makes Base.
    RefPointer<Tree> outer(new Tree);
    ASSERT_TRUE(outer->Adopt(tree.Get()));
    RefPointer<MakeOne<Base>> another(new MakeOne<Base>("base"));
    EXPECT_FALSE(outer->Adopt(another.Get()));
}
