#pragma once

#include "render/SelectionMask.h"

namespace KOLVO {

// Every point hits, so a transparent body still catches the pointer over its
// whole rect. Held by the body it shapes.
class NonTransparentSelectionMask : public SelectionMask {
public:
    Size GetMaskSize() override { return {}; }
    bool HitTest(Point) override { return true; }
};

} // namespace KOLVO
