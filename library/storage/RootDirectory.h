#pragma once

#include "core/ObjectRegistry.h"
#include "storage/Directory.h"

namespace KOLVO {

// The root of the storage tree, the registry's 'STOR'; the registry holds
// it. Its children are the protocol directories ("file"), which enter its
// cache when they are made; it holds no reference to them.
class RootDirectory : public Directory {
public:
    RootDirectory();

    void GetAttributes(uint8_t& flags) override;
    void GetTimes(Times& times) override;
    // Only the request that changes nothing is accepted.
    bool SetChildAttributes(const String& name, uint8_t flags) override;

    // The first name is looked up among the protocol directories; the rest
    // is walked from there.
    RefPointer<Directory> Resolve(const String& path, bool create);
};

class RootDirectoryInstantiator : public ObjectRegistryInstantiator {
public:
    RefPointer<Object> Create() override;
};

RefPointer<RootDirectory> GetStorageRoot();

// Whether flags asks for nothing but a readable, writable, plain directory,
// the only change the root and the protocol directories accept.
bool IsNoOpAttributeRequest(uint8_t flags);

} // namespace KOLVO
