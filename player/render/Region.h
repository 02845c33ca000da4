#pragma once

#include "core/Containers.h"
#include "core/Geometry.h"

#include <cstddef>

namespace KOLVO {

// A set of disjoint rects whose union is the region, kept sorted by top edge
// and then left edge in one flat array: regions hold a handful of rects, and
// the draw pass works on them every frame, so they live in one block that
// keeps its capacity when cleared. A value type; the control manager holds
// the dirty one and reuses its own for the draw pass.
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
    using RectArray = BasicArray<Rect>;
    using const_iterator = RectArray::const_iterator;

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
    // The same into a region that keeps its capacity.
    void IntersectInto(const Rect& rect, Region& out) const;
    // Joins side-by-side and stacked neighbours until none are left.
    void Merge();
    // The bounding union of the members; all zero when empty.
    Rect Bounds() const;

    size_t Count() const { return m_rects.size(); }
    bool IsEmpty() const { return m_rects.empty(); }
    const Rect& At(size_t index) const { return m_rects[index]; }
    void EraseAt(size_t index);
    void Clear() { m_rects.clear(); }
    void Swap(Region& other) { m_rects.swap(other.m_rects); }

    const_iterator begin() const { return m_rects.begin(); }
    const_iterator end() const { return m_rects.end(); }
    const RectArray& Rects() const { return m_rects; }

private:
    // Inserts in order without the union procedure; a rect whose top-left
    // corner a member already has is dropped.
    void Insert(const Rect& rect);
    // Puts the members back in order after rects were appended out of it.
    void Sort();
    bool MergeHorizontalPair();
    bool MergeVerticalPair();

    RectArray m_rects;
};

} // namespace KOLVO
