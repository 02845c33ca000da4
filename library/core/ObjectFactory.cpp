/*
 * Routes requests for an object of a given type down a tree of factories. Each recursive factory
 * maps a type to its direct sub-factory on the path, which may itself be recursive. Adoption
 * enters the new types at this level and in each recursive owner above; release removes them the
 * same way, so the topmost map covers the whole tree. The maps are ordered by class name, which
 * also decides the order in which CreateFromAny tries them.
 */
#include "core/ObjectFactory.h"

#include "core/ObjectRegistry.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace KOLVO {

namespace {

// Splits an Itanium-mangled nested class name ("N5KOLVO14BMPBitmapCodecE")
// into its names, innermost first, joined by '@' as the original's decorated
// names are; anything else is taken as it stands.
std::string SortKey(const char* mangled)
{
    std::string_view name(mangled);
    if (!name.empty() && name[0] == '*')
        name.remove_prefix(1);
    std::vector<std::string_view> parts;
    size_t at = 0;
    bool nested = !name.empty() && name[0] == 'N';
    if (nested)
        at = 1;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') {
        size_t length = 0;
        while (at < name.size() && name[at] >= '0' && name[at] <= '9')
            length = length * 10 + size_t(name[at++] - '0');
        if (at + length > name.size())
            return std::string(name);
        parts.push_back(name.substr(at, length));
        at += length;
        if (!nested)
            break;
    }
    // A nested name must end right after its parts with a single 'E'. A template such as
    // "N5KOLVO3FooIiEE" stops at the 'I' and is therefore compared by its raw name.
    bool complete = nested ? (at < name.size() && name[at] == 'E' && at + 1 == name.size()) : at == name.size();
    if (parts.empty() || !complete)
        return std::string(name);
    std::string key;
    // "N5KOLVO14BMPBitmapCodecE" becomes "BMPBitmapCodec@KOLVO@", so the class name weighs more
    // than its namespace.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        key.append(*it);
        key.push_back('@');
    }
    return key;
}

} // namespace

bool TypeInfoLess::operator()(const std::type_info* a, const std::type_info* b) const
{
    // Compares the types rather than the pointers, since one type may have more than one type_info
    // object.
    if (*a == *b)
        return false;
    std::string x = SortKey(a->name()), y = SortKey(b->name());
    if (x != y)
        return x < y;
    // Keeps distinct types with equal keys from collapsing into one map entry.
    return std::strcmp(a->name(), b->name()) < 0;
}

Object* RecursiveObjectFactory::Create(const std::type_info& type, ObjectFactoryArgs* args)
{
    ObjectLock guard(*this);
    auto found = m_map.find(&type);
    if (found == m_map.end())
        return nullptr;
    // Holds a reference of its own, so the factory outlives the call even if its entry leaves the
    // map meanwhile.
    RefPointer<ObjectFactory> factory = found->second;
    return factory->Create(type, args);
}

bool RecursiveObjectFactory::CanCreate(const std::type_info& type)
{
    ObjectLock guard(*this);
    return m_map.count(&type) != 0;
}

void RecursiveObjectFactory::GetTypes(TypeSet& types)
{
    ObjectLock guard(*this);
    // Replaces what the set held; the helper templates call this first and add their base types
    // afterwards.
    types.clear();
    for (auto& entry : m_map)
        types.insert(entry.first);
}

bool RecursiveObjectFactory::Overlaps(ObjectFactory& other)
{
    ObjectLock guard(*this);
    for (auto& entry : m_map)
        if (other.CanCreate(*entry.first))
            return true;
    return false;
}

Object* RecursiveObjectFactory::CreateFromAny(ObjectFactoryArgs* args)
{
    // Iterates over a copy, so a factory that changes m_map while creating cannot invalidate the
    // loop.
    FactoryMap entries = m_map;
    for (auto& [type, factory] : entries)
        if (Object* made = factory->Create(*type, args))
            return made;
    return nullptr;
}

bool RecursiveObjectFactory::CanAggregate(Object&)
{
    return false;
}

bool RecursiveObjectFactory::CanAdopt(Object& child)
{
    auto* factory = dynamic_cast<ObjectFactory*>(&child);
    if (!factory)
        return false;
    // Checks against the topmost recursive factory, because its map also knows the types made in
    // sibling branches.
    RecursiveObjectFactory* top = this;
    while (auto* owner = dynamic_cast<RecursiveObjectFactory*>(top->Owner()))
        top = owner;
    return !top->Overlaps(*factory);
}

void RecursiveObjectFactory::DidAdopt(Object& child)
{
    auto* factory = dynamic_cast<ObjectFactory*>(&child);
    if (!factory)
        return;
    TypeSet types;
    factory->GetTypes(types);
    for (const std::type_info* type : types)
        m_map.emplace(type, factory);
    // Upper levels map to the next level down, not to the new factory. If root holds A and A
    // adopts F, which makes T, then A maps T to F and root maps T to A.
    RecursiveObjectFactory* level = this;
    while (auto* owner = dynamic_cast<RecursiveObjectFactory*>(level->Owner())) {
        for (const std::type_info* type : types)
            owner->m_map.emplace(type, level);
        level = owner;
    }
}

void RecursiveObjectFactory::WillRelease(Object& child)
{
    auto* factory = dynamic_cast<ObjectFactory*>(&child);
    if (!factory)
        return;
    TypeSet types;
    // Runs before the child is released, so a recursive child still has its map and can list the
    // types below it. The list must match the one given at adoption, or entries stay behind.
    factory->GetTypes(types);
    for (RecursiveObjectFactory* level = this; level; level = dynamic_cast<RecursiveObjectFactory*>(level->Owner()))
        for (const std::type_info* type : types)
            level->m_map.erase(type);
}

namespace {

class ObjectFactoryInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override
    {
        class RootFactory : public RecursiveObjectFactory { };
        return RefPointer<Object>(new RootFactory);
    }
};

} // namespace

RefPointer<ObjectFactory> GetObjectFactory()
{
    ObjectFactoryInstantiator instantiator;
    RefPointer<Object> object = ObjectRegistry::Instance().GetOrCreate(kRegistryObjectFactory, instantiator);
    if (!object)
        return nullptr;
    // The registry hands back a plain Object, so the factory is looked up from there; the result
    // is null if none is found.
    return RefPointer<ObjectFactory>(FindNearest<ObjectFactory>(*object));
}

} // namespace KOLVO
