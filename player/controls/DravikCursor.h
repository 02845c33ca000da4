#pragma once

#include "controls/AnimatedCursor.h"

namespace KOLVO {

// The system's cursor: its frames, shapes and transitions are built in and
// cut from a sprite sheet of 26 x 26 cells that the title supplies as the
// control's bitmap. Owns its animation set like any animated cursor.
class DravikCursor : public AnimatedCursor {
public:
    static constexpr float kCellSize = 26;
    // A frame id: column << 16 | row.
    static constexpr uint32_t FrameId(uint32_t column, uint32_t row) { return column << 16 | row; }
    // The shape between the default pointer and the busy one.
    static constexpr uint32_t kBusyLead = 100;

    bool CreateBody(ControlManager* manager) override;

private:
    bool BuildAnimations();
};

} // namespace KOLVO
