#pragma once

#include "core/RefPointer.h"
#include "render/BaseFontFactory.h"

namespace KOLVO {

// The FreeType library handle shared by the fonts of a factory; the last
// holder closes it.
class FreeTypeLibrary : public virtual Object {
public:
    // Null when FreeType cannot start.
    static FreeTypeLibrary* Create();
    ~FreeTypeLibrary() override;
    void* Handle() const { return m_handle; }

private:
    FreeTypeLibrary() = default;
    void* m_handle { nullptr };
};

// The platform font factory: faces are found through fontconfig and drawn
// with FreeType. Adopted by a control manager's factory; it holds the
// FreeType library (which its fonts share) and borrows the manager.
class FreeTypeFontFactory : public BaseFontFactory {
public:
    explicit FreeTypeFontFactory(ControlManager* manager);

    Font* CreateSystemFont(const Font::SystemFontArgs& args) override;

private:
    RefPointer<FreeTypeLibrary> m_library;
};

} // namespace KOLVO
