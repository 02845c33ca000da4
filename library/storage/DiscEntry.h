#pragma once

#include "core/Containers.h"
#include "core/String.h"
#include "storage/DirectoryElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace KOLVO {

// One file or folder of a disc image's tree, as read and checked at mount
// time. The tree is owned by its volume and never changes afterwards, so the
// volume's directories and files point into it without references.
class DiscEntry {
public:
    // A run of sectors that holds part of a file; a file recorded in several
    // sections has one extent per section, in order.
    struct Extent {
        uint32_t sector { 0 };
        uint32_t size { 0 };
    };

    String name;
    bool directory { false };
    bool hidden { false };
    uint64_t size { 0 };
    std::vector<Extent> extents;
    DirectoryElement::Times times;

    // Takes ownership; false (and the child is dropped) when an entry of
    // exactly that name is already there.
    bool Add(std::unique_ptr<DiscEntry> child);
    // The child of that name: exactly, else ignoring A-Z case.
    const DiscEntry* Find(const String& childName) const;
    const std::vector<std::unique_ptr<DiscEntry>>& Children() const { return m_children; }

private:
    std::vector<std::unique_ptr<DiscEntry>> m_children;
    std::multimap<String, size_t, StringCaseInsensitiveLess<String>> m_index;
};

} // namespace KOLVO
