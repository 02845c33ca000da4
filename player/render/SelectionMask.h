#pragma once

#include "core/Geometry.h"
#include "core/Object.h"

namespace KOLVO {

// The hit-test shape of a body: when a body has one, it alone decides which
// of the body's points are hit. Held by the body by reference.
class SelectionMask : public virtual Object {
public:
    virtual Size GetMaskSize() = 0;
    // The point is in the body's coordinates.
    virtual bool HitTest(Point point) = 0;
};

} // namespace KOLVO
