#pragma once

#include "core/ObjectFactory.h"
#include "core/RefPointer.h"
#include "render/SelectionMask.h"
#include "storage/Path.h"

#include <cstdint>

namespace KOLVO {

// The pixel values of a mask image (palette indices), as a selection mask
// reads them: outside the image every value is 0. Held by reference by the
// selection masks that read it.
class SelectionMaskValues : public virtual Object {
public:
    // The factory request for the values of a mask file.
    class LoadArgs : public ObjectFactoryArgs {
    public:
        Path path;
    };

    virtual Size GetValuesSize() = 0;
    virtual uint8_t GetValue(int32_t x, int32_t y) = 0;
};

// A hit-test shape from a mask image: a rect of the mask laid over the body
// from its top-left corner, and a selector value; a point hits when the
// mask value under it equals the selector (or, for a cold selector, when it
// differs). Points outside the rect count as not equal. Held by the body it
// shapes; it holds the mask values by reference.
class BitmapSelectionMask : public SelectionMask {
public:
    BitmapSelectionMask(SelectionMaskValues* values, const Rect& rect, uint8_t selector, bool hitWhenEqual);

    Size GetMaskSize() override;
    bool HitTest(Point point) override;

    const Rect& GetRect() const { return m_rect; }
    uint8_t GetSelector() const { return m_selector; }
    bool HitsWhenEqual() const { return m_hitWhenEqual; }

private:
    RefPointer<SelectionMaskValues> m_values;
    Rect m_rect;
    uint8_t m_selector;
    bool m_hitWhenEqual;
};

} // namespace KOLVO
