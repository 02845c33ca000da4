#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace KOLVO {

// Geometry in window pixels, in single precision as the original kept it.
struct Point {
    float x { 0 };
    float y { 0 };
    bool operator==(const Point&) const = default;
};

struct Size {
    float width { 0 };
    float height { 0 };
    bool operator==(const Size&) const = default;
};

// Left, top, right, bottom; the right and bottom edges are exclusive.
struct Rect {
    float left { 0 };
    float top { 0 };
    float right { 0 };
    float bottom { 0 };

    bool operator==(const Rect&) const = default;
    bool IsEmpty() const { return left >= right || top >= bottom; }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    Point TopLeft() const { return { left, top }; }
    Rect Offset(Point by) const { return { left + by.x, top + by.y, right + by.x, bottom + by.y }; }
    Rect Scale(float sx, float sy) const { return { left * sx, top * sy, right * sx, bottom * sy }; }
    bool ContainsPoint(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // No width or no height: what scripts write for no rect at all.
    bool IsDegenerate() const { return left == right || top == bottom; }
    // Inside (0, 0, width, height), the right way round.
    bool LiesWithin(float width, float height) const
    {
        return left >= 0 && top >= 0 && right <= width && bottom <= height && left <= right && top <= bottom;
    }

    static Rect FromOriginSize(Point origin, Size size)
    {
        return { origin.x, origin.y, origin.x + size.width, origin.y + size.height };
    }
};

inline bool Intersects(const Rect& a, const Rect& b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

// The overlap, or the all-zero rect.
inline Rect Intersection(const Rect& a, const Rect& b)
{
    if (!Intersects(a, b))
        return {};
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
}

// a is non-empty and b lies wholly inside it (edges may touch).
inline bool Contains(const Rect& a, const Rect& b)
{
    return !a.IsEmpty() && b.left >= a.left && b.top >= a.top && b.right <= a.right && b.bottom <= a.bottom;
}

// The smallest rect covering both; an empty operand is ignored.
inline Rect BoundingUnion(const Rect& a, const Rect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom) };
}

// To the nearest integer, halves going up.
inline float Snap(float value)
{
    return std::floor(value + 0.5f);
}

inline Rect Snap(const Rect& r)
{
    return { Snap(r.left), Snap(r.top), Snap(r.right), Snap(r.bottom) };
}

// A rect of whole pixels, as fonts and the display pass them out.
struct IntRect {
    int32_t left { 0 };
    int32_t top { 0 };
    int32_t right { 0 };
    int32_t bottom { 0 };

    bool operator==(const IntRect&) const = default;
    bool IsEmpty() const { return left >= right || top >= bottom; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }

    // Truncates toward zero; values beyond the 32-bit range stop at its ends.
    static int32_t Truncate(float value)
    {
        if (!(value > -2147483520.0f))
            return value != value ? 0 : INT32_MIN;
        if (value >= 2147483520.0f)
            return INT32_MAX;
        return int32_t(value);
    }
    static IntRect Truncate(const Rect& r)
    {
        return { Truncate(r.left), Truncate(r.top), Truncate(r.right), Truncate(r.bottom) };
    }
};

} // namespace KOLVO
