#pragma once

#include "core/Object.h"
#include "core/RefPointer.h"

#include <cstdint>

namespace KOLVO {

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 | uint32_t(uint8_t(d));
}

constexpr uint32_t kRegistryObjectFactory = FourCC('O', 'F', 'A', 'C');
constexpr uint32_t kRegistryStorage = FourCC('S', 'T', 'O', 'R');
constexpr uint32_t kRegistryTextLocale = FourCC('T', 'L', 'O', 'C');
constexpr uint32_t kRegistryQuickTime = FourCC('Q', 'T', 'M', 'L');
constexpr uint32_t kRegistryWin32 = 0x0057696E; // 'Win', top byte zero
constexpr uint32_t kRegistryScrapp = FourCC('S', 'C', 'R', 'P');
constexpr uint32_t kRegistryViewport = FourCC('M', 'V', 'P', '1');

class ObjectRegistry;

// A service that wants to hear about its registration.
class ObjectRegistryObserver : public virtual Object {
public:
    virtual bool WillRegister(ObjectRegistry& registry, uint32_t identifier);
    virtual void Removed(ObjectRegistry& registry, uint32_t identifier);
};

// Builds one kind of service on demand; lives on the requester's stack.
class ObjectRegistryInstantiator {
public:
    virtual ~ObjectRegistryInstantiator() = default;
    virtual RefPointer<Object> Create() = 0;
};

// The process-wide table of services by four-character identifier. It holds
// one reference to each and releases them in identifier order when cleared.
class ObjectRegistry : public virtual Object {
public:
    static ObjectRegistry& Instance();

    bool Add(uint32_t identifier, Object* object);
    RefPointer<Object> Get(uint32_t identifier);
    RefPointer<Object> GetOrCreate(uint32_t identifier, ObjectRegistryInstantiator& instantiator);
    void Clear();
    bool Contains(uint32_t identifier);

    void FinalRelease() override;

private:
    BasicMap<uint32_t, RefPointer<Object>> m_entries;
};

} // namespace KOLVO
