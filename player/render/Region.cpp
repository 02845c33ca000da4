#include "render/Region.h"

#include <algorithm>
#include <iterator>

namespace KOLVO {

namespace {

// Appends the parts of q outside cut: the bands above, left of, right of and
// below it.
template<class F>
void ForEachBandOutside(const Rect& q, const Rect& cut, F&& emit)
{
    float t = std::max(q.top, cut.top);
    float b = std::min(q.bottom, cut.bottom);
    Rect bands[4] = {
        { q.left, q.top, q.right, t },
        { q.left, t, std::max(q.left, cut.left), b },
        { std::min(q.right, cut.right), t, q.right, b },
        { q.left, b, q.right, q.bottom },
    };
    for (const Rect& band : bands)
        if (!band.IsEmpty())
            emit(band);
}

} // namespace

void Region::Add(const Rect& rect)
{
    if (rect.IsEmpty())
        return;
    for (auto it = m_rects.begin(); it != m_rects.end();) {
        const Rect member = *it;
        if (!Intersects(member, rect)) {
            ++it;
            continue;
        }
        if (Contains(rect, member)) {
            it = m_rects.erase(it);
            continue;
        }
        ForEachBandOutside(rect, member, [this](const Rect& band) { Add(band); });
        return;
    }
    m_rects.insert(rect);
}

void Region::Subtract(const Rect& rect)
{
    if (rect.IsEmpty())
        return;
    BasicArray<Rect> hit;
    for (const Rect& member : m_rects)
        if (Intersects(member, rect))
            hit.push_back(member);
    for (const Rect& member : hit) {
        m_rects.erase(member);
        ForEachBandOutside(member, rect, [this](const Rect& band) { Insert(band); });
    }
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
    for (const Rect& member : m_rects)
        result.Insert(Intersection(member, rect));
    return result;
}

// Side by side: q, and r at or after q, touching at a vertical edge, with r's
// top inside q's rows. The pair becomes q's rows above r, the rows both cover
// across both, and r's rows below q. A pair whose r ends above q's bottom
// would turn into a rect larger than the two, so it is left as it is.
bool Region::MergeHorizontalPair()
{
    for (auto qi = m_rects.begin(); qi != m_rects.end(); ++qi) {
        const Rect q = *qi;
        for (auto ri = qi; ri != m_rects.end(); ++ri) {
            const Rect r = *ri;
            if (r.left != q.right && r.right != q.left)
                continue;
            if (!(q.top <= r.top && r.top < q.bottom) || r.bottom < q.bottom)
                continue;
            m_rects.erase(ri);
            m_rects.erase(qi);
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
    for (auto qi = m_rects.begin(); qi != m_rects.end(); ++qi) {
        const Rect q = *qi;
        for (auto ri = qi; ri != m_rects.end(); ++ri) {
            const Rect r = *ri;
            if (q.left != r.left || q.right != r.right || q.bottom != r.top)
                continue;
            m_rects.erase(ri);
            m_rects.erase(qi);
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

const Rect& Region::At(size_t index) const
{
    return *std::next(m_rects.begin(), ptrdiff_t(index));
}

void Region::EraseAt(size_t index)
{
    if (index < m_rects.size())
        m_rects.erase(std::next(m_rects.begin(), ptrdiff_t(index)));
}

} // namespace KOLVO
