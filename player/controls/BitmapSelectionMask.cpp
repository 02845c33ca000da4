/*
 * Decides whether a point hits a body by comparing one mask pixel with a selector.
 */
#include "controls/BitmapSelectionMask.h"

#include <cmath>

namespace KOLVO {

BitmapSelectionMask::BitmapSelectionMask(BitmapMask* mask, const Rect& rect, uint8_t selector, bool hitWhenEqual)
    : m_mask(mask)
    , m_rect(rect)
    , m_selector(selector)
    , m_hitWhenEqual(hitWhenEqual)
{
}

Size BitmapSelectionMask::GetMaskSize()
{
    return m_mask ? m_mask->GetSize() : Size {};
}

bool BitmapSelectionMask::HitTest(Point point)
{
    Point inMask { point.x + m_rect.left, point.y + m_rect.top };
    // Stays false without a mask or outside the rect, which is a hit when m_hitWhenEqual is false.
    bool equal = false;
    if (m_mask && m_rect.ContainsPoint(inMask))
        equal = m_mask->GetPixel({ std::floor(inMask.x), std::floor(inMask.y) }) == m_selector;
    return equal == m_hitWhenEqual;
}

} // namespace KOLVO
