#include "render/Region.h"

#include <algorithm>

namespace KOLVO {

namespace {

// Emits the parts of q outside cut: the bands above, left of, right of and
// below it.
template<class F>
void ForEachBandOutside(const Rect& q, const Rect& cut, F&& emit)
{
    float t = std::max(q.top, cut.top);
    float b = std::min(q.bottom, cut.bottom);
    const Rect bands[4] = {
        { q.left, q.top, q.right, t },
        { q.left, t, std::max(q.left, cut.left), b },
        { std::min(q.right, cut.right), t, q.right, b },
        { q.left, b, q.right, q.bottom },
    };
    for (const Rect& band : bands)
        if (!band.IsEmpty())
            emit(band);
}

bool SameCorner(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left;
}

} // namespace

void Region::Insert(const Rect& rect)
{
    if (rect.IsEmpty())
        return;
    auto at = std::lower_bound(m_rects.begin(), m_rects.end(), rect, RectLess());
    if (at != m_rects.end() && SameCorner(*at, rect))
        return;
    m_rects.insert(at, rect);
}

// Members are disjoint, so no two share a corner and the order is total:
// sorting gives the array that inserting one by one would have given.
void Region::Sort()
{
    std::sort(m_rects.begin(), m_rects.end(), RectLess());
    m_rects.erase(std::unique(m_rects.begin(), m_rects.end(), SameCorner), m_rects.end());
}

void Region::Add(const Rect& rect)
{
    if (rect.IsEmpty())
        return;
    for (size_t i = 0; i < m_rects.size();) {
        const Rect member = m_rects[i];
        if (!Intersects(member, rect)) {
            ++i;
            continue;
        }
        if (Contains(rect, member)) {
            m_rects.erase(m_rects.begin() + ptrdiff_t(i));
            continue;
        }
        ForEachBandOutside(rect, member, [this](const Rect& band) { Add(band); });
        return;
    }
    // Nothing left intersects the rect, so no member has its corner.
    m_rects.insert(std::lower_bound(m_rects.begin(), m_rects.end(), rect, RectLess()), rect);
}

void Region::Subtract(const Rect& rect)
{
    if (rect.IsEmpty())
        return;
    // The members the rect misses stay in place; each member it hits gives
    // way to its bands outside the rect, appended and sorted in afterwards.
    size_t kept = 0, count = m_rects.size();
    bool hit = false;
    for (size_t i = 0; i < count; ++i) {
        const Rect member = m_rects[i];
        if (!Intersects(member, rect)) {
            m_rects[kept++] = member;
            continue;
        }
        hit = true;
        ForEachBandOutside(member, rect, [this](const Rect& band) { m_rects.push_back(band); });
    }
    if (!hit)
        return;
    m_rects.erase(
        std::copy(m_rects.begin() + ptrdiff_t(count), m_rects.end(), m_rects.begin() + ptrdiff_t(kept)), m_rects.end());
    Sort();
}

void Region::Subtract(const Region& other)
{
    if (&other == this) {
        Clear();
        return;
    }
    for (const Rect& rect : other.m_rects)
        Subtract(rect);
    Merge();
}

Region Region::Intersect(const Rect& rect) const
{
    Region result;
    IntersectInto(rect, result);
    return result;
}

void Region::IntersectInto(const Rect& rect, Region& out) const
{
    out.Clear();
    for (const Rect& member : m_rects) {
        Rect part = Intersection(member, rect);
        if (!part.IsEmpty())
            out.m_rects.push_back(part);
    }
    out.Sort();
}

// Side by side: q, and r at or after q, touching at a vertical edge, with r's
// top inside q's rows. The pair becomes q's rows above r, the rows both cover
// across both, and r's rows below q. A pair whose r ends above q's bottom
// would turn into a rect larger than the two, so it is left as it is.
bool Region::MergeHorizontalPair()
{
    for (size_t qi = 0; qi < m_rects.size(); ++qi) {
        const Rect q = m_rects[qi];
        for (size_t ri = qi + 1; ri < m_rects.size(); ++ri) {
            const Rect r = m_rects[ri];
            if (r.left != q.right && r.right != q.left)
                continue;
            if (!(q.top <= r.top && r.top < q.bottom) || r.bottom < q.bottom)
                continue;
            m_rects.erase(m_rects.begin() + ptrdiff_t(ri));
            m_rects.erase(m_rects.begin() + ptrdiff_t(qi));
            Insert({ q.left, q.top, q.right, r.top });
            Insert({ std::min(q.left, r.left), r.top, std::max(q.right, r.right), q.bottom });
            Insert({ r.left, q.bottom, r.right, r.bottom });
            return true;
        }
    }
    return false;
}

bool Region::MergeVerticalPair()
{
    for (size_t qi = 0; qi < m_rects.size(); ++qi) {
        const Rect q = m_rects[qi];
        for (size_t ri = qi + 1; ri < m_rects.size(); ++ri) {
            const Rect r = m_rects[ri];
            if (q.left != r.left || q.right != r.right || q.bottom != r.top)
                continue;
            m_rects.erase(m_rects.begin() + ptrdiff_t(ri));
            m_rects.erase(m_rects.begin() + ptrdiff_t(qi));
            Insert({ q.left, q.top, r.right, r.bottom });
            return true;
        }
    }
    return false;
}

void Region::Merge()
{
    while (MergeHorizontalPair() || MergeVerticalPair()) { }
}

Rect Region::Bounds() const
{
    Rect bounds;
    for (const Rect& member : m_rects)
        bounds = BoundingUnion(bounds, member);
    return bounds;
}

void Region::EraseAt(size_t index)
{
    if (index < m_rects.size())
        m_rects.erase(m_rects.begin() + ptrdiff_t(index));
}

} // namespace KOLVO
