#pragma once

#include "render/DrawTextLayout.h"
#include "render/Font.h"

#include <string_view>

namespace KOLVO {

class ControlManager;

// Format flags that Layout hands to Draw: the horizontal placement of each
// line inside the text rect.
constexpr uint32_t kTextFormatLeft = 0;
constexpr uint32_t kTextFormatCentre = 1;
constexpr uint32_t kTextFormatRight = 2;

// A font of one control manager: the line breaking, measuring, placement
// and alignment rules shared by every font technology; a technology gives
// the cell height, the advances and the drawing of one line of glyphs. The
// manager is borrowed (its factory made the font); holders keep the font by
// reference.
class BaseFont : public Font, protected GlyphAdvances {
public:
    explicit BaseFont(ControlManager* manager);

    ControlManager* GetManager() const { return m_manager; }

    void Measure(Size& out, const String& text, float width, uint32_t start, int32_t count) override;
    float Layout(IntRect& textRect, uint32_t& formatFlags, const String& text, uint32_t start, int32_t count,
        const Rect& box, uint32_t vertical, uint32_t horizontal) override;
    bool Draw(const BitmapInfo& target, const String& text, uint32_t start, int32_t count, const IntRect& textRect,
        uint32_t formatFlags, const IntRect& clip) override;

    // The height of one line: the character cell.
    virtual int32_t LineHeight() = 0;
    // Draws one line whose cell's top-left corner is at (x, y), inside clip.
    virtual void DrawLine(const BitmapInfo& target, std::u16string_view line, int32_t x, int32_t y, const IntRect& clip)
        = 0;

    // The range of a text that start and count name (-1: to the end).
    static std::u16string_view Range(const String& text, uint32_t start, int32_t count);

private:
    ControlManager* m_manager;
};

} // namespace KOLVO
