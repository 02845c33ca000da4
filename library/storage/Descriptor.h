#pragma once

#include "core/String.h"
#include "storage/DirectoryElement.h"

#include <cstdint>

namespace KOLVO {

// One directory entry as listed by Directory::Enumerate; a plain value.
class Descriptor {
public:
    Descriptor() = default;
    Descriptor(
        const String& entryName, uint8_t entryAttributes, const DirectoryElement::Times& entryTimes, uint64_t entrySize)
        : name(entryName)
        , attributes(entryAttributes)
        , times(entryTimes)
        , size(entrySize)
    {
    }

    bool IsDirectory() const { return attributes & kAttributeDirectory; }
    // Ordered by name, code unit by code unit.
    bool operator<(const Descriptor& other) const { return name < other.name; }

    String name;
    uint8_t attributes { 0 };
    DirectoryElement::Times times;
    // 0 for directories.
    uint64_t size { 0 };
};

} // namespace KOLVO
