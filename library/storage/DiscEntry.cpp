/*
 * Keeps children in the order added, beside an index from case-insensitive name to position in
 * that list. "README" and "readme" can coexist, since only exact duplicates are refused.
 */
#include "storage/DiscEntry.h"

namespace KOLVO {

bool DiscEntry::Add(std::unique_ptr<DiscEntry> child)
{
    auto [first, last] = m_index.equal_range(child->name);
    for (auto at = first; at != last; ++at)
        if (m_children[at->second]->name == child->name)
            return false;
    // The size is the child's position only before the push, and its name must be read before the
    // move.
    m_index.emplace(child->name, m_children.size());
    m_children.push_back(std::move(child));
    return true;
}

const DiscEntry* DiscEntry::Find(const String& childName) const
{
    auto [first, last] = m_index.equal_range(childName);
    if (first == last)
        return nullptr;
    for (auto at = first; at != last; ++at)
        if (m_children[at->second]->name == childName)
            return m_children[at->second].get();
    return m_children[first->second].get();
}

} // namespace KOLVO
