#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace KOLVO {

// The entry names of one folder, kept so that a name is found again,
// ignoring A-Z case as the original's file system did, without listing the
// folder each time. A plain value; whoever keeps it updates it as entries
// are made and removed.
class FolderListing {
public:
    void Clear();
    void Add(const std::string& name);
    void Remove(const std::string& name);
    // The entry whose name equals name ignoring A-Z case, the one of exactly
    // that name first, else the first added; null when there is none.
    const std::string* Find(const std::string& name) const;
    size_t Size() const { return m_size; }

    // name with A-Z folded to a-z.
    static std::string Fold(const std::string& name);

private:
    std::unordered_map<std::string, std::vector<std::string>> m_byFolded;
    size_t m_size { 0 };
};

} // namespace KOLVO
