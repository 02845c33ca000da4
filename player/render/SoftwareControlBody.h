#pragma once

#include "render/BaseControlBody.h"

namespace KOLVO {

class SoftwareControlManager;

// The body of the software display: lays its text out through its font and
// draws its fill, bitmap and text into the manager's back buffer. Made by
// the software body factory; see ControlBody for what it holds.
class SoftwareControlBody : public BaseControlBody {
public:
    SoftwareControlBody(SoftwareControlManager* manager, Control* control);

    void LayoutText() override;
    void Draw(const Rect& r) override;

    const IntRect& TextRect() const { return m_textRect; }

protected:
    Size TextExtent() override;

private:
    SoftwareControlManager* Display() const;

    IntRect m_textRect;
    uint32_t m_layoutData { 0 };
};

} // namespace KOLVO
