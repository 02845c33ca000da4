/*
 * Groups a folder's names under their folded form, so names differing only in case share one list
 * in the order added. The size counts names, not groups.
 */
#include "storage/FolderListing.h"

#include <algorithm>

namespace KOLVO {

std::string FolderListing::Fold(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return folded;
}

void FolderListing::Clear()
{
    m_byFolded.clear();
    m_size = 0;
}

void FolderListing::Add(const std::string& name)
{
    std::vector<std::string>& names = m_byFolded[Fold(name)];
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    names.push_back(name);
    ++m_size;
}

void FolderListing::Remove(const std::string& name)
{
    auto found = m_byFolded.find(Fold(name));
    if (found == m_byFolded.end())
        return;
    std::vector<std::string>& names = found->second;
    auto entry = std::find(names.begin(), names.end(), name);
    if (entry == names.end())
        return;
    names.erase(entry);
    --m_size;
    // An empty group must go, because Find takes the front of whatever group it meets.
    if (names.empty())
        m_byFolded.erase(found);
}

const std::string* FolderListing::Find(const std::string& name) const
{
    auto found = m_byFolded.find(Fold(name));
    if (found == m_byFolded.end())
        return nullptr;
    for (const std::string& candidate : found->second)
        if (candidate == name)
            return &candidate;
    // The pointer leads into the stored list, so it must not be kept across a later Add, Remove or
    // Clear.
    return &found->second.front();
}

} // namespace KOLVO
