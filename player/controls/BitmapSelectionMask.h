#pragma once

#include "core/RefPointer.h"
#include "render/BitmapMask.h"
#include "render/SelectionMask.h"

#include <cstdint>

namespace KOLVO {

// A hit-test shape from a mask image: a rect of the mask laid over the body
// from its top-left corner, and a selector value; a point hits when the
// mask value under it equals the selector (or, for a cold selector, when it
// differs). Points outside the rect count as not equal. Held by the body it
// shapes; it holds the mask by reference.
class BitmapSelectionMask : public SelectionMask {
public:
    BitmapSelectionMask(BitmapMask* mask, const Rect& rect, uint8_t selector, bool hitWhenEqual);

    Size GetMaskSize() override;
    bool HitTest(Point point) override;

    const Rect& GetRect() const { return m_rect; }
    uint8_t GetSelector() const { return m_selector; }
    bool HitsWhenEqual() const { return m_hitWhenEqual; }

private:
    RefPointer<BitmapMask> m_mask;
    Rect m_rect;
    uint8_t m_selector;
    bool m_hitWhenEqual;
};

} // namespace KOLVO
