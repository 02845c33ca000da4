#pragma once

#include "render/BaseBitmap.h"

namespace KOLVO {

class SoftwareControlManager;

// A bitmap the display draws: it stays in its manager's list of bitmaps from
// creation to destruction, so that a change of the screen format can remake
// it. The manager is borrowed; it tells its bitmaps when it goes.
class PlatformBitmap : public BaseBitmap {
public:
    explicit PlatformBitmap(SoftwareControlManager* manager);
    ~PlatformBitmap() override;

    SoftwareControlManager* Manager() const { return m_manager; }
    void ManagerGone() { m_manager = nullptr; }

private:
    SoftwareControlManager* m_manager;
};

} // namespace KOLVO
