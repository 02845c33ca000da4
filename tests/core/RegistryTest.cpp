/*
 * Tests a registry that holds one object per identifier, creating it on demand and telling it when
 * it is removed. Service can veto its registration and logs removals in g_removed;
 * CountingInstantiator counts how often it is asked to create one.
 */
#include "core/ObjectFactory.h"
#include "core/ObjectRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

std::vector<uint32_t> g_removed;

class Service : public ObjectRegistryObserver {
public:
    bool veto { false };
    bool WillRegister(ObjectRegistry&, uint32_t) override { return !veto; }
    void Removed(ObjectRegistry&, uint32_t id) override { g_removed.push_back(id); }
};

class CountingInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override
    {
        ++calls;
        if (makeNothing)
            return nullptr;
        auto* service = new Service;
        service->veto = veto;
        return RefPointer<Object>(service);
    }
    int calls { 0 };
    bool makeNothing { false };
    bool veto { false };
};

RefPointer<ObjectRegistry> FreshRegistry()
{
    return RefPointer<ObjectRegistry>(new ObjectRegistry);
}

} // namespace

TEST(ObjectRegistry, GetOrCreateMakesOnceAndRefusesFailures)
{
    auto registry = FreshRegistry();
    CountingInstantiator make;
    RefPointer<Object> first = registry->GetOrCreate(kRegistryScrapp, make);
    RefPointer<Object> again = registry->GetOrCreate(kRegistryScrapp, make);
    EXPECT_TRUE(first);
    EXPECT_EQ(first, again);
    EXPECT_EQ(make.calls, 1);

    CountingInstantiator nothing;
    nothing.makeNothing = true;
    EXPECT_FALSE(registry->GetOrCreate(kRegistryStorage, nothing));
    EXPECT_FALSE(registry->Contains(kRegistryStorage));

    // Here an object is made but refuses registration through WillRegister. The caller gets null,
    // just as when nothing was made, and the identifier stays free.
    CountingInstantiator vetoing;
    vetoing.veto = true;
    EXPECT_FALSE(registry->GetOrCreate(kRegistryTextLocale, vetoing));
    EXPECT_FALSE(registry->Contains(kRegistryTextLocale));
    EXPECT_FALSE(registry->Add(kRegistryScrapp, new Service)); // already present
}

// Services are added in the reverse of the expected order, so insertion order cannot pass by
// chance.
TEST(ObjectRegistry, ClearGoesInIdentifierOrder)
{
    auto registry = FreshRegistry();
    g_removed.clear();
    for (uint32_t id : { kRegistryTextLocale, kRegistryStorage, kRegistryScrapp, kRegistryQuickTime,
             kRegistryObjectFactory, kRegistryViewport, kRegistryWin32 })
        ASSERT_TRUE(registry->Add(id, new Service));
    registry->Clear();
    EXPECT_EQ(g_removed,
        (std::vector<uint32_t> { kRegistryWin32, kRegistryViewport, kRegistryObjectFactory, kRegistryQuickTime,
            kRegistryScrapp, kRegistryStorage, kRegistryTextLocale }));
    // Removal follows the numeric values, so changing an identifier would also change the order of
    // shutdown.
    EXPECT_EQ(kRegistryWin32, 0x0057696Eu);
    EXPECT_EQ(kRegistryObjectFactory, 0x4F464143u);
}

// Dropping the last reference has to notify the services just as an explicit Clear does.
TEST(ObjectRegistry, ReleasingTheRegistryClearsIt)
{
    g_removed.clear();
    {
        auto registry = FreshRegistry();
        registry->Add(kRegistryStorage, new Service);
    }
    EXPECT_EQ(g_removed, (std::vector<uint32_t> { kRegistryStorage }));
}
