#pragma once

#include "core/Containers.h"
#include "core/RefPointer.h"
#include "messenger/Messenger.h"
#include "render/ControlManager.h"

namespace KOLVO {

class Control;

// The title's screen: reads the display settings of its section, makes the
// control manager (the window and display), then the font cache, the
// cursor and the top-level controls, and adopts them all, so they live as
// long as it does. The start-up registers it as the viewport.
class MessengerViewport : public Messenger {
public:
    // Holds the top-level controls in the order of the "Control" keys.
    class MyControls : public virtual Object {
    public:
        BasicArray<RefPointer<Control>> controls;
    };

    MessengerViewport(const String& name, Messenger* parent, Script* script);

    bool Init() override;

    // The depths tried in turn for a requested depth and quality.
    static BasicArray<uint32_t> DepthOrder(uint32_t depth, bool quality);

    ControlManager* GetManager() const { return m_manager; }
    const BasicArray<RefPointer<Control>>* GetControls() const;

private:
    bool CreateManager();
    bool CreateFontCache();
    bool CreateCursor();
    bool CreateTopLevelControls();
    // The script of the section "App": the scripted application's start
    // script, else this viewport's own.
    Script* ApplicationScript() const;

    ControlManager* m_manager { nullptr };
    MyControls* m_controls { nullptr };
};

} // namespace KOLVO
