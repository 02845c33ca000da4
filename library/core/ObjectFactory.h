#pragma once

#include "core/Object.h"
#include "core/RefPointer.h"

#include <typeinfo>

namespace KOLVO {

// The argument record of a factory request; each factory accepts one
// subclass and refuses the others.
class ObjectFactoryArgs {
public:
    virtual ~ObjectFactoryArgs() = default;
};

// Orders types as the original's platform did: by class name, then by the
// enclosing names, so the classes of one namespace sort alphabetically.
struct TypeInfoLess {
    bool operator()(const std::type_info* a, const std::type_info* b) const;
};

using TypeSet = BasicSet<const std::type_info*>;

// Makes objects of given classes. Created objects come back with a count of
// 0; the caller takes the first reference.
class ObjectFactory : public virtual Object {
public:
    virtual Object* Create(const std::type_info& type, ObjectFactoryArgs* args) = 0;
    virtual bool CanCreate(const std::type_info& type) = 0;
    virtual void GetTypes(TypeSet& types) = 0;
    // True when other can create at least one of this factory's types.
    virtual bool Overlaps(ObjectFactory& other) = 0;

    // Create(typeid(T)) cast to T; a result of another class is released.
    template<class T>
    RefPointer<T> CreateAs(ObjectFactoryArgs* args)
    {
        return AdoptAs<T>(Create(typeid(T), args));
    }
};

// Makes exactly T.
template<class T>
class ObjectFactoryHelper : public virtual ObjectFactory {
public:
    Object* Create(const std::type_info& type, ObjectFactoryArgs* args) override
    {
        ObjectLock guard(*this);
        if (!CanCreate(type))
            return nullptr;
        return CreateInstance(args);
    }
    bool CanCreate(const std::type_info& type) override { return type == typeid(T); }
    void GetTypes(TypeSet& types) override
    {
        types.clear();
        types.insert(&typeid(T));
    }
    bool Overlaps(ObjectFactory& other) override { return other.CanCreate(typeid(T)); }
    virtual T* CreateInstance(ObjectFactoryArgs* args) = 0;
};

// Makes either of two types through one CreateInstance.
template<class T1, class T2>
class ObjectFactoryHelper2 : public virtual ObjectFactory {
public:
    Object* Create(const std::type_info& type, ObjectFactoryArgs* args) override
    {
        ObjectLock guard(*this);
        if (!CanCreate(type))
            return nullptr;
        return CreateInstance(type, args);
    }
    bool CanCreate(const std::type_info& type) override { return type == typeid(T1) || type == typeid(T2); }
    void GetTypes(TypeSet& types) override
    {
        types.clear();
        types.insert(&typeid(T1));
        types.insert(&typeid(T2));
    }
    bool Overlaps(ObjectFactory& other) override { return other.CanCreate(typeid(T1)) || other.CanCreate(typeid(T2)); }
    virtual Object* CreateInstance(const std::type_info& type, ObjectFactoryArgs* args) = 0;
};

// A factory of factories. Sub-factories enter only by adoption; every level
// maps each type made below it to the sub-factory on the path, and a factory
// whose types overlap anything already made in the tree is refused.
class RecursiveObjectFactory : public virtual ObjectFactory {
public:
    using FactoryMap = BasicMap<const std::type_info*, RefPointer<ObjectFactory>, TypeInfoLess>;

    Object* Create(const std::type_info& type, ObjectFactoryArgs* args) override;
    bool CanCreate(const std::type_info& type) override;
    void GetTypes(TypeSet& types) override;
    bool Overlaps(ObjectFactory& other) override;

    bool CanAggregate(Object& child) override;
    bool CanAdopt(Object& child) override;
    void DidAdopt(Object& child) override;
    void WillRelease(Object& child) override;

    const FactoryMap& Map() const { return m_map; }

protected:
    // Tries the map's entries in order, each with its own key type, and
    // returns the first object made.
    Object* CreateFromAny(ObjectFactoryArgs* args);

private:
    FactoryMap m_map;
};

// A recursive factory that also answers for the base type T of what it holds.
template<class T>
class RecursiveObjectFactoryHelper : public virtual RecursiveObjectFactory {
public:
    Object* Create(const std::type_info& type, ObjectFactoryArgs* args) override
    {
        if (type == typeid(T)) {
            ObjectLock guard(*this);
            return CreateFromAny(args);
        }
        return RecursiveObjectFactory::Create(type, args);
    }
    bool CanCreate(const std::type_info& type) override
    {
        return type == typeid(T) || RecursiveObjectFactory::CanCreate(type);
    }
    void GetTypes(TypeSet& types) override
    {
        RecursiveObjectFactory::GetTypes(types);
        types.insert(&typeid(T));
    }
    bool Overlaps(ObjectFactory& other) override
    {
        return other.CanCreate(typeid(T)) || RecursiveObjectFactory::Overlaps(other);
    }
};

template<class T1, class T2>
class RecursiveObjectFactoryHelper2 : public virtual RecursiveObjectFactory {
public:
    Object* Create(const std::type_info& type, ObjectFactoryArgs* args) override
    {
        if (type == typeid(T1) || type == typeid(T2)) {
            ObjectLock guard(*this);
            return CreateFromAnyOf(type, args);
        }
        return RecursiveObjectFactory::Create(type, args);
    }
    bool CanCreate(const std::type_info& type) override
    {
        return type == typeid(T1) || type == typeid(T2) || RecursiveObjectFactory::CanCreate(type);
    }
    void GetTypes(TypeSet& types) override
    {
        RecursiveObjectFactory::GetTypes(types);
        types.insert(&typeid(T1));
        types.insert(&typeid(T2));
    }
    bool Overlaps(ObjectFactory& other) override
    {
        return other.CanCreate(typeid(T1)) || other.CanCreate(typeid(T2)) || RecursiveObjectFactory::Overlaps(other);
    }

private:
    // A request for one of the base types goes to each entry in map order
    // whose key type derives from it; the first object made wins.
    Object* CreateFromAnyOf(const std::type_info& base, ObjectFactoryArgs* args)
    {
        for (auto& [type, factory] : Map()) {
            Object* made = factory->Create(*type, args);
            if (!made)
                continue;
            bool fits = base == typeid(T1) ? dynamic_cast<T1*>(made) != nullptr : dynamic_cast<T2*>(made) != nullptr;
            if (fits)
                return made;
            RefPointer<Object> discard(made);
        }
        return nullptr;
    }
};

// The root factory, the registry's 'OFAC'.
RefPointer<ObjectFactory> GetObjectFactory();

} // namespace KOLVO
