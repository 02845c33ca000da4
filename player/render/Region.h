#pragma once

#include "core/Containers.h"
#include "core/Geometry.h"

#include <cstddef>

namespace KOLVO {

// A set of disjoint rects whose union is the region, kept sorted by top edge
// and then left edge. A value type; the control manager holds the dirty one
// and the draw pass makes short-lived ones.
class Region {
public:
    struct RectLess {
        bool operator()(const Rect& a, const Rect& b) const
        {
            if (a.top != b.top)
                return a.top < b.top;
            return a.left < b.left;
        }
    };
    using RectSet = BasicSet<Rect, RectLess>;
    using const_iterator = RectSet::const_iterator;

    Region() = default;
    explicit Region(const Rect& rect) { Add(rect); }

    // Union with a rect; members inside it go, the parts of it that members
    // already cover are not added again.
    void Add(const Rect& rect);
    void Subtract(const Rect& rect);
    // Subtracts each member of the other region, then merges.
    void Subtract(const Region& other);
    // The parts of the members inside the rect (not merged).
    Region Intersect(const Rect& rect) const;
    // Joins side-by-side and stacked neighbours until none are left.
    void Merge();
    // The bounding union of the members; all zero when empty.
    Rect Bounds() const;

    size_t Count() const { return m_rects.size(); }
    bool IsEmpty() const { return m_rects.empty(); }
    const Rect& At(size_t index) const;
    void EraseAt(size_t index);
    void Clear() { m_rects.clear(); }

    const_iterator begin() const { return m_rects.begin(); }
    const_iterator end() const { return m_rects.end(); }
    const RectSet& Rects() const { return m_rects; }

private:
    // Inserts without the union procedure; the set drops a rect whose
    // top-left corner a member already has.
    void Insert(const Rect& rect)
    {
        if (!rect.IsEmpty())
            m_rects.insert(rect);
    }
    bool MergeHorizontalPair();
    bool MergeVerticalPair();

    RectSet m_rects;
};

} // namespace KOLVO
