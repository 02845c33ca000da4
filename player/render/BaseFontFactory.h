#pragma once

#include "render/Font.h"

namespace KOLVO {

class ControlManager;

// Makes the fonts of one control manager by the kind of the request: system
// font descriptions go to the technology's CreateSystemFont; bitmap fonts
// are made by no factory of the player. Adopted by the manager's factory;
// it borrows the manager.
class BaseFontFactory : public ObjectFactoryHelper<Font> {
public:
    explicit BaseFontFactory(ControlManager* manager);

    Font* CreateInstance(ObjectFactoryArgs* args) override;

    virtual Font* CreateSystemFont(const Font::SystemFontArgs& args) = 0;
    virtual Font* CreateBitmapFont(const Font::BitmapFontArgs& args) { return nullptr; }

    ControlManager* GetManager() const { return m_manager; }

private:
    ControlManager* m_manager;
};

} // namespace KOLVO
