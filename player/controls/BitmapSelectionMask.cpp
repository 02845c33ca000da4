#include "controls/BitmapSelectionMask.h"

#include <cmath>

namespace KOLVO {

BitmapSelectionMask::BitmapSelectionMask(
    SelectionMaskValues* values, const Rect& rect, uint8_t selector, bool hitWhenEqual)
    : m_values(values)
    , m_rect(rect)
    , m_selector(selector)
    , m_hitWhenEqual(hitWhenEqual)
{
}

Size BitmapSelectionMask::GetMaskSize()
{
    return m_values ? m_values->GetValuesSize() : Size {};
}

bool BitmapSelectionMask::HitTest(Point point)
{
    Point inMask { point.x + m_rect.left, point.y + m_rect.top };
    bool equal = false;
    if (m_values && m_rect.ContainsPoint(inMask))
        equal = m_values->GetValue(int32_t(std::floor(inMask.x)), int32_t(std::floor(inMask.y))) == m_selector;
    return equal == m_hitWhenEqual;
}

} // namespace KOLVO
