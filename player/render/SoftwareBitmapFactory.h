#pragma once

#include "render/BaseBitmapFactory.h"

namespace KOLVO {

class SoftwareBitmap;
class SoftwareControlManager;

// Makes the display's bitmaps for one software manager. Owned by the
// manager's factory; the manager is borrowed and tells the factory when it
// goes.
class SoftwareBitmapFactory : public BaseBitmapFactory {
public:
    explicit SoftwareBitmapFactory(SoftwareControlManager* manager);

    Bitmap* CreateFromFile(const Bitmap::LoadArgs& args) override;
    Bitmap* CreateEmpty(const Bitmap::CreateArgs& args) override;
    Bitmap* Wrap(const Bitmap::WrapArgs& args) override;

    // A display bitmap of the given size in the format (0: the screen's).
    SoftwareBitmap* CreateDisplayBitmap(uint32_t flags, Size size, Size capacity, const Colour& key, uint32_t format);
    // Decodes the image file into the bitmap's pixels.
    static bool DecodeInto(SoftwareBitmap& bitmap, const Bitmap::LoadArgs& args);
    void ManagerGone() { m_manager = nullptr; }

private:
    SoftwareControlManager* m_manager;
};

} // namespace KOLVO
